#pragma once

#include "cli/TextCommand.h"

// The command `export`: a CD's selection written into a folder, as the export window writes
// it, or the CD ids the library's Export table holds.
namespace ExportCommand {

TextCommand command();

} // namespace ExportCommand
