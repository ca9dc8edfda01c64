#pragma once

class GanjineApplication;

// The program's command line: the viewer by default, and the subcommands for the people
// who prepare libraries.
namespace CommandLine {

// True when the arguments name a subcommand, which never shows a window.
bool isSubcommand(int argc, char **argv);
int run(GanjineApplication &application);

} // namespace CommandLine
