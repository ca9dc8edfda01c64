#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QTemporaryDir>

#include "support/ProgramHarness.h"
#include "support/TinyLibrary.h"

class ProgramWindow;

// The fixture of the tests that make the whole program: every test function gets a fresh
// temporary folder, writes a tiny library into it and starts the program on it. QtTest runs
// init and cleanup around each test function; a test class with an init of its own calls
// this one first.
class ProgramTest : public QObject
{
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    // Writes the library with fill, then makes the program's windows on it as start-up
    // does, with the library folder as current directory; the skin, media files and blank
    // page are looked for in executableFolder (the library folder when empty).
    void startProgram(const std::function<void(TinyLibrary &)> &fill, const QString &executableFolder = {});
    // Makes the program's windows on whatever the folder holds, without writing a library.
    void startProgramOnFolder(const QString &executableFolder = {});
    // The same, started as the library's preparer starts it: with the authoring menu and tools.
    void startAuthoringOnFolder();
    // Runs action, which should open window modally, and body inside that showing.
    bool whileModal(ProgramWindow *window, const std::function<void()> &action, const std::function<void()> &body = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramHarness> m_program;
};
