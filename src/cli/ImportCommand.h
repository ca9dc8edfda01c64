#pragma once

#include "cli/TextCommand.h"

// The command `import-mdb`: an old library whose info.dat is a Jet (Access) database made
// into a library of the program's own, with a progress bar and `check`'s report at the end.
namespace ImportCommand {

TextCommand command();

} // namespace ImportCommand
