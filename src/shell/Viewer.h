#pragma once

#include <QString>

class GanjineApplication;

// Runs the viewer on the library of the current directory until the program ends.
// designWindow, when not empty, names the window the skin designer starts on.
int runViewer(int &argc, char **argv, bool authoring, const QString &designWindow = {});

// Runs the viewer inside an application made already (a test's); the fonts, cursors and the
// style sheet's scheme are the maker's to set up.
int runViewerOn(GanjineApplication &application, bool authoring, const QString &designWindow = {});
