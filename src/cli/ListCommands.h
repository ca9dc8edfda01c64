#pragma once

#include "cli/TextCommand.h"

// `subjects` and `books`: the lists the browsers show, as text, one row a line.
namespace ListCommands {

TextCommand subjects();
TextCommand books();

} // namespace ListCommands
