/*
 * Defines subjects and books, which open the library in the current folder and print one record a
 * line: escaped title, tab, escaped id. subjects prints the subject list of a media kind chosen
 * with --kind, books the books in title order.
 */
#include "cli/ListCommands.h"

#include <QTextStream>

#include "cli/CommandOutput.h"
#include "cli/LibraryFolder.h"
#include "cli/VisibleText.h"
#include "logic/SubjectListBuilder.h"
#include "store/BookQueries.h"
#include "store/MediaKind.h"

using CommandOutput::fail;
using CommandOutput::out;

namespace ListCommands {

namespace {

const QString kindOption = QStringLiteral("kind");

int printSubjects(const CommandArguments &arguments)
{
    // kind starts at Books and fromName sets it from the --kind value; a name it rejects ends the
    // command before the library is opened.
    MediaKind kind = MediaKind::Books;
    const QString kindName = arguments.value(kindOption);
    if (!MediaKinds::fromName(kindName, &kind))
        return fail(QStringLiteral("unknown kind '%1': use Film, Sound or Photo").arg(VisibleText::escaped(kindName)));
    // The library opens with the default mode and statements, from the folder --library has made
    // current.
    const auto library = LibraryFolder::open();
    for (const SubjectRow &row : loadSubjectList(*library, kind))
        out() << VisibleText::escaped(row.title) << '\t' << VisibleText::escaped(row.id) << '\n';
    out().flush();
    return 0;
}

int printBooks(const CommandArguments &)
{
    const auto library = LibraryFolder::open();
    // BookQueries::alphabetical gives the order in which the lines print.
    for (const ListRow &book : BookQueries::alphabetical(*library))
        out() << VisibleText::escaped(book.title) << '\t' << VisibleText::escaped(book.id) << '\n';
    out().flush();
    return 0;
}

} // namespace

TextCommand subjects()
{
    TextCommand command;
    command.name = QStringLiteral("subjects");
    command.options = {{kindOption, QStringLiteral("Film|Sound|Photo"),
                        QStringLiteral("The media kind whose subjects to print (default: the books').")}};
    command.help = QStringLiteral("print the subject list: indented title, tab, id");
    // subjects takes only --kind among the command options; any other is refused by misuse before
    // printSubjects runs.
    command.run = &printSubjects;
    return command;
}

TextCommand books()
{
    TextCommand command;
    command.name = QStringLiteral("books");
    command.help = QStringLiteral("print every book by title: title, tab, id");
    command.run = &printBooks;
    return command;
}

} // namespace ListCommands
