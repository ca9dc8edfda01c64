/*
 * Defines import-mdb, which makes a new library folder from an old Jet database through JetImport
 * and then runs check's report on the result. The source word and --to are resolved against the
 * starting folder, and progress goes to standard error as two bars, copying files and then
 * importing rows. SIGINT sets a flag the importer is given, and the previous handler is put back
 * afterward. A completed import prints warnings, a line for each table, a total and the check; the
 * exit code is 0 whatever the check reports, 130 when stopped and 1 on failure.
 */
#include "cli/ImportCommand.h"

#include <atomic>
#include <csignal>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "cli/CheckCommand.h"
#include "cli/CommandOutput.h"
#include "cli/LibraryFolder.h"
#include "cli/TerminalProgress.h"
#include "cli/VisibleText.h"
#include "import/JetImport.h"
#include "skin/SkinValues.h"
#include "store/Library.h"
#include "store/LibraryError.h"

using CommandOutput::fail;
using CommandOutput::out;

namespace ImportCommand {

namespace {

const QString toOption = QStringLiteral("to");
const QString usage = QStringLiteral("ganjine import-mdb OLD_INFO_DAT --to DIR");

// Set by the SIGINT handler and read by the running import through its address.
std::atomic_bool interrupted = false;

void stopImport(int)
{
    interrupted = true;
}

void warn(const JetImportResult &result)
{
    QTextStream err(stderr);
    for (const QString &file : result.skippedFiles)
        err << "ganjine: warning: not a plain file, not copied: " << VisibleText::escaped(file) << '\n';
    for (const ImportedTable &table : result.tables) {
        // A table whose rows break the schema is named in a warning here, and again in its line of
        // the description.
        if (table.constraintsDropped)
            err << "ganjine: warning: rows of " << VisibleText::escaped(table.name)
                << " break the program's schema (a NULL or repeated value); they are kept as found, "
                   "in the table without its constraints\n";
    }
}

void describe(const JetImportResult &result)
{
    for (const ImportedTable &table : result.tables) {
        // Each table line holds the name, the row count, and whether the table is one the program
        // knows or one kept as it was found.
        out() << VisibleText::escaped(table.name) << '\t' << table.rows << " rows\t"
              << (table.known ? "program's table" : "kept as it is");
        if (!table.addedColumns.isEmpty())
            out() << ", columns kept: " << VisibleText::escaped(table.addedColumns.join(QStringLiteral(", ")));
        if (table.constraintsDropped)
            out() << ", without the schema's constraints";
        out() << '\n';
    }
    out() << "imported into " << VisibleText::escaped(result.libraryDir) << ": " << result.tables.size() << " tables, "
          << result.rows << " rows, " << result.filesCopied << " files\n";
    out().flush();
}

int checkImported(const JetImportResult &result)
{
    // The new library is opened read-only from the import's own result, not from the current
    // folder, since import-mdb takes no --library.
    const auto library = Library::open(result.databaseFile, Library::OpenMode::ReadOnly);
    CheckCommand::Request request;
    // Covers and media are looked for beside the program when it holds a theme folder, else in the
    // new library folder.
    request.mediaBaseDir = SkinValues::skinBaseDir(QCoreApplication::applicationFilePath(), result.libraryDir);
    request.libraryName = VisibleText::escaped(result.databaseFile);
    return CheckCommand::run(*library, request, out());
}

int runImport(const CommandArguments &arguments)
{
    // misuse only counts words and refuses options; a missing --to is caught here.
    if (!arguments.isSet(toOption))
        return fail(QStringLiteral("import-mdb needs --to; usage: %1").arg(usage));
    // Both paths are meant from where the command was started.
    const QDir starting(LibraryFolder::startingFolder());
    // misuse has made sure the one word, the old database, was given.
    const QString source = starting.absoluteFilePath(arguments.words.value(0));
    const QString target = starting.absoluteFilePath(arguments.value(toOption));

    // The bar counts rows; the files' bar shows its percentage alone.
    const auto shown = [](bool count) {
        return TerminalProgress::Options{TerminalProgress::OffTerminal::Lines, TerminalProgress::AtEnd::KeepLine,
                                         count};
    };
    std::optional<TerminalProgress> copying;
    std::optional<TerminalProgress> importing;
    // The files' bar comes first; the first row report finishes it and starts the rows' bar, which
    // also shows counts.
    const auto progress = [&](const JetImportProgress &report) {
        const bool copyStage = report.stage == JetImportProgress::Stage::CopyingFiles;
        auto &bar = copyStage ? copying : importing;
        if (!bar) {
            if (copying && !copyStage)
                copying->finish();
            bar.emplace(stderr, copyStage ? "copying files" : "importing rows", shown(!copyStage));
        }
        bar->show(report.done, report.total);
    };

    // Ctrl+C stops at the next file or row and leaves nothing at the target.
    interrupted = false;
    // The old handler is put back as soon as the import returns, before anything is printed.
    const auto previous = std::signal(SIGINT, stopImport);
    const JetImportResult result = JetImport({source, target}).run(progress, &interrupted);
    std::signal(SIGINT, previous);
    copying.reset();
    importing.reset();

    switch (result.outcome) {
    case JetImportResult::Outcome::Cancelled:
        fail(QStringLiteral("import stopped; nothing was written into %1").arg(VisibleText::escaped(target)));
        // 130 is returned rather than fail's 1, the usual status for a program stopped by SIGINT.
        return 130;
    case JetImportResult::Outcome::Failed:
        return fail(QStringLiteral("import failed, nothing was written into %1: %2")
                        .arg(VisibleText::escaped(target), VisibleText::escaped(result.error)));
    case JetImportResult::Outcome::Completed:
        break;
    }
    warn(result);
    describe(result);
    // The import stands whatever the check finds: its report says what to mend.
    try {
        // The check's own result is not the exit code; only a LibraryError while opening or
        // checking the new library fails the command.
        checkImported(result);
    } catch (const LibraryError &failure) {
        return fail(
            QStringLiteral("the imported library cannot be checked: %1").arg(VisibleText::escaped(failure.message())));
    }
    return 0;
}

} // namespace

TextCommand command()
{
    TextCommand command;
    command.name = QStringLiteral("import-mdb");
    command.options = {
        {toOption, QStringLiteral("DIR"), QStringLiteral("The new library folder (it must not exist, or be empty).")},
    };
    command.words = {{QStringLiteral("OLD_INFO_DAT"), QStringLiteral("the old library's Jet database (info.dat)")}};
    command.help = QStringLiteral("make an old library whose info.dat is a Jet (Access) database into a new library "
                                  "in DIR, with its media folders, blank.html and theme; then check it");
    // With readsLibrary false, --library is refused; both paths are taken from the starting
    // folder.
    command.readsLibrary = false;
    command.run = &runImport;
    return command;
}

} // namespace ImportCommand
