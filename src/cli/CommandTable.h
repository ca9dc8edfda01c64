#pragma once

#include <QList>
#include <QString>

#include "cli/TextCommand.h"

// Every text command of the program. A new command is a function returning its entry and
// one line in commands().
namespace CommandTable {

// In the order the help lists them.
const QList<TextCommand> &commands();
// The command of that name, or null.
const TextCommand *find(const QString &name);

} // namespace CommandTable
