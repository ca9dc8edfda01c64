/*
 * Holds the text commands in one table built on first use; its order is the order the help lists
 * them and the order the parser learns their options, and find walks it by exact name.
 */
#include "cli/CommandTable.h"

#include "cli/CheckCommand.h"
#include "cli/DemoCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommands.h"
#include "cli/SearchCommands.h"

namespace CommandTable {

const QList<TextCommand> &commands()
{
    // Built once; the entries live as long as the program, so the pointers find returns stay
    // valid.
    static const QList<TextCommand> table{
        ListCommands::subjects(), ListCommands::books(),    CheckCommand::command(),  SearchCommands::search(),
        SearchCommands::index(),  ExportCommand::command(), ImportCommand::command(), DemoCommand::command(),
    };
    return table;
}

const TextCommand *find(const QString &name)
{
    for (const TextCommand &command : commands()) {
        // The comparison is exact and case-sensitive; the first entry with the name wins.
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

} // namespace CommandTable
