#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class ProgramWindow;

// What a run of the viewer inside a test left behind.
struct ViewerRun
{
    int exitCode = -1;
    bool menuShown = false;
    QStringList messages; // every message box shown, answered at once
};

// Runs the viewer as the program's main does, inside this test's application (a
// GanjineApplication), on the library in folder, which is the current directory for the run.
// act runs once, on the main menu, as soon as it is on the screen; the run lasts until the
// program ends.
ViewerRun runViewerInTest(const QString &folder, const std::function<void(ProgramWindow *mainMenu)> &act);
