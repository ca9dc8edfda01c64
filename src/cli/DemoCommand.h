#pragma once

#include "cli/TextCommand.h"

// `make-demo`: writes the demo library and the default skin into a folder.
namespace DemoCommand {

TextCommand command();

} // namespace DemoCommand
