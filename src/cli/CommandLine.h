#pragma once

#include <functional>

#include <QString>

// The program's command line: the viewer by default, and the text commands of the command
// table for the people who prepare libraries. Text commands, option errors and --help need no
// display; only the viewer starts the window system, through the function the executable
// hands in.
namespace CommandLine {

// Starts the viewer in the library folder already made current; returns the exit code.
// designWindow, when not empty, names the window the skin designer starts on.
using ViewerStart = std::function<int(int &argc, char **argv, bool authoring, const QString &designWindow)>;

int run(int &argc, char **argv, const ViewerStart &startViewer);

} // namespace CommandLine
