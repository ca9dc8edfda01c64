/*
 * Defines export, which either lists the CD ids in the library's Export table or copies one CD's
 * selection into a target folder through CdExport. runExport checks the options, the CD id, the
 * library file and the target folder before starting anything, then shows one progress bar per
 * stage on standard error while the export runs. SIGINT goes to a flag the exporter is given, and
 * the previous handler is put back once it returns. The outcome decides the exit code: 130 when
 * stopped, 1 on failure, 0 on completion, with warnings and a summary printed only without
 * --quiet.
 */
#include "cli/ExportCommand.h"

#include <atomic>
#include <csignal>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CommandOutput.h"
#include "cli/LibraryFolder.h"
#include "cli/TerminalProgress.h"
#include "cli/VisibleText.h"
#include "store/CdExport.h"
#include "store/ExportQueries.h"
#include "store/LibraryPaths.h"
#include "store/RowId.h"

using CommandOutput::fail;
using CommandOutput::out;

namespace ExportCommand {

namespace {

const QString cdOption = QStringLiteral("cd");
const QString toOption = QStringLiteral("to");
const QString listOption = QStringLiteral("list");
const QString noIndexOption = QStringLiteral("no-index");
const QString quietOption = QStringLiteral("quiet");
const QString usage =
    QStringLiteral("ganjine export --cd N --to DIR [--library DIR] [--no-index] [--quiet], or ganjine export --list");

// Shared between the SIGINT handler and the running exporter, which receives its address; atomic
// so the handler's write is seen.
std::atomic_bool interrupted = false;

// The handler does nothing but set the flag; the export itself decides where to stop.
void stopExport(int)
{
    interrupted = true;
}

int listCds()
{
    // Read-only; each line is a CD id, a tab and its number of Export rows.
    const auto library = LibraryFolder::open(Library::OpenMode::ReadOnly);
    for (const ExportCd &cd : ExportQueries::cds(*library))
        out() << cd.cdId << '\t' << cd.rows << '\n';
    out().flush();
    return 0;
}

// The passed-over rows and files, one warning a line; --quiet keeps them to itself.
void warn(const CdExportResult &result)
{
    QTextStream err(stderr);
    for (const QString &part : result.unknownParts)
        err << "ganjine: warning: passed over the row of kind '" << VisibleText::escaped(part)
            << "', which names no kind (book, Film, Sound or Photo)\n";
    for (const QString &item : result.missingItems)
        err << "ganjine: warning: passed over " << VisibleText::escaped(item) << ", which the library does not have\n";
    for (const QString &file : result.missingFiles)
        err << "ganjine: warning: file not found, passed over: " << VisibleText::escaped(file) << '\n';
    if (result.missingSubjects > 0)
        err << "ganjine: warning: " << result.missingSubjects << " subjects named but not in the library\n";
    if (result.exportRowsKept)
        err << "ganjine: warning: the CD's rows stay in Export: " << VisibleText::escaped(result.keptBecause) << '\n';
}

int runExport(const CommandArguments &arguments)
{
    // --list refuses --cd, --to and --no-index; --quiet and --library are not checked here, so
    // they may go with it.
    if (arguments.isSet(listOption)) {
        for (const QString &other : {cdOption, toOption, noIndexOption}) {
            if (arguments.isSet(other))
                return fail(QStringLiteral("--list goes alone; usage: %1").arg(usage));
        }
        return listCds();
    }
    if (!arguments.isSet(cdOption) || !arguments.isSet(toOption))
        return fail(QStringLiteral("export needs --cd and --to; usage: %1").arg(usage));
    // Whitespace around the id is trimmed before rowId reads it; the error shows the value as
    // given.
    const std::optional<qint64> cdId = rowId(arguments.value(cdOption).trimmed());
    if (!cdId)
        return fail(
            QStringLiteral("bad CD id '%1': use a whole number").arg(VisibleText::escaped(arguments.value(cdOption))));
    const QString libraryFile = LibraryFolder::databaseFile();
    // databaseFile is resolved in the current folder, which --library has already made current.
    if (!QFileInfo(libraryFile).isFile())
        return fail(QStringLiteral("no library here: %1 not found").arg(LibraryFolder::shownPath(libraryFile)));
    // --to is meant from where the command was started, not from the library folder.
    const QString target = QDir(LibraryFolder::startingFolder()).absoluteFilePath(arguments.value(toOption));
    if (!QFileInfo(target).isDir())
        return fail(QStringLiteral("no folder %1: make it first").arg(VisibleText::escaped(target)));

    const bool quiet = arguments.isSet(quietOption);
    // With --quiet the progress lambda returns at once, so no bar is ever made.
    const TerminalProgress::Options shown{quiet ? TerminalProgress::OffTerminal::Silent
                                                : TerminalProgress::OffTerminal::Lines,
                                          TerminalProgress::AtEnd::KeepLine, true};
    std::optional<TerminalProgress> writing;
    std::optional<TerminalProgress> indexing;
    // Each stage's bar is made on its first report; when the first Indexing report arrives, the
    // Writing bar is finished first so the two do not share a line.
    const auto progress = [&](const CdExportProgress &report) {
        if (quiet)
            return;
        auto &bar = report.stage == CdExportProgress::Stage::Writing ? writing : indexing;
        if (!bar) {
            if (writing && report.stage == CdExportProgress::Stage::Indexing)
                writing->finish();
            bar.emplace(stderr, report.stage == CdExportProgress::Stage::Writing ? "exporting" : "indexing", shown);
        }
        bar->show(report.done, report.total);
    };

    // Ctrl+C stops at the next item and leaves things as a failed export does.
    interrupted = false;
    // std::signal returns the handler that was in place; it is restored right after the export,
    // whatever the outcome.
    const auto previous = std::signal(SIGINT, stopExport);
    // The index is built unless --no-index was given; the library is the current folder, where
    // --library put it.
    CdExport exporter({LibraryPaths::currentDir(), target, *cdId, !arguments.isSet(noIndexOption)});
    const CdExportResult result = exporter.startExport(progress, &interrupted);
    std::signal(SIGINT, previous);
    // Both bars are destroyed before any result message is printed.
    writing.reset();
    indexing.reset();

    switch (result.outcome) {
    case CdExportResult::Outcome::Cancelled:
        // fail prints the line but returns 1; 130 is the usual status of a program stopped by
        // SIGINT (128 + 2).
        fail(QStringLiteral("export stopped; nothing was written into %1")
                 .arg(VisibleText::escaped(result.databaseFile)));
        return 130;
    case CdExportResult::Outcome::Failed:
        return fail(QStringLiteral("export failed, nothing was written into %1: %2")
                        .arg(VisibleText::escaped(result.databaseFile), LibraryFolder::shownMessage(result.error)));
    case CdExportResult::Outcome::Completed:
        break;
    }
    // --quiet drops the warnings and the summary; only the failures above print.
    if (quiet)
        return 0;
    warn(result);
    out() << "CD " << *cdId << " exported to " << VisibleText::escaped(QDir(target).absolutePath()) << ": "
          << result.books << " books, " << result.pages << " pages, " << result.mediaItems << " media items, "
          << result.subjects << " subjects, " << result.filesCopied << " files"
          << (result.indexBuilt ? ", search index" : "") << '\n';
    out().flush();
    return 0;
}

} // namespace

// The entry lists the five options, so misuse refuses any other command option given to export,
// while --library is taken by default.
TextCommand command()
{
    TextCommand command;
    command.name = QStringLiteral("export");
    command.options = {
        {cdOption, QStringLiteral("N"), QStringLiteral("The CD id whose Export rows are exported.")},
        {toOption, QStringLiteral("DIR"),
         QStringLiteral("The export folder (it must exist); DIR/Data becomes a library of its own.")},
        {listOption, QString(), QStringLiteral("List the CD ids in Export, each with its number of rows.")},
        {noIndexOption, QString(), QStringLiteral("Do not build the exported library's search index.")},
        {quietOption, QString(), QStringLiteral("Print nothing but errors.")},
    };
    command.help = QStringLiteral("write a CD's selection (its Export rows) into a folder, with the progress; "
                                  "the CD's rows are removed from Export when done");
    command.run = &runExport;
    return command;
}

} // namespace ExportCommand
