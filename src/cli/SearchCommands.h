#pragma once

#include "cli/TextCommand.h"

// The commands `search` and `index`: the search window's search as text, and the search index
// built on the terminal.
namespace SearchCommands {

TextCommand search();
TextCommand index();

} // namespace SearchCommands
