#pragma once

#include <optional>

#include <QString>

// The commands `search` and `index`: the search window's search as text, and the search index
// built on the terminal. Like every text command they need no display.
namespace SearchCommands {

// When the command line names one of these commands, runs it (options included, --library
// too) and gives its exit code; otherwise nothing.
std::optional<int> run(int &argc, char **argv);

// Their lines for the program's help.
QString synopsis();

} // namespace SearchCommands
