/*
 * Fixture steps for whole-program tests. init gives each test a new temporary directory, and the
 * start functions write or reuse a library there and build a ProgramHarness on it. cleanup tears
 * both down in order.
 */
#include "support/ProgramTest.h"

#include <QTest>

void ProgramTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ProgramTest::cleanup()
{
    // The program holds the library open and the folder as current directory: it goes first.
    m_program.reset();
    m_dir.reset();
}

void ProgramTest::startProgram(const std::function<void(TinyLibrary &)> &fill, const QString &executableFolder)
{
    {
        TinyLibrary library(m_dir->path());
        if (fill)
            fill(library);
    }
    startProgramOnFolder(executableFolder);
}

void ProgramTest::startProgramOnFolder(const QString &executableFolder)
{
    m_program = std::make_unique<ProgramHarness>(m_dir->path(), executableFolder);
    m_program->createWindows();
}

void ProgramTest::startAuthoringOnFolder()
{
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    // Set before createWindows, so the windows are made for authoring.
    m_program->context.authoring = true;
    m_program->createWindows();
}

bool ProgramTest::whileModal(ProgramWindow *window, const std::function<void()> &action,
                             const std::function<void()> &body)
{
    return m_program->whileModal(window, action, body);
}
