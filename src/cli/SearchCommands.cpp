#include "cli/SearchCommands.h"

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CommandOutput.h"
#include "cli/LibraryFolder.h"
#include "cli/TerminalProgress.h"
#include "cli/VisibleText.h"
#include "logic/SearchPager.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchQuery.h"

using CommandOutput::fail;
using CommandOutput::out;

namespace SearchCommands {

namespace {

const QString kindOption = QStringLiteral("kind");
const QString onlyOption = QStringLiteral("only");
const QString exactOption = QStringLiteral("exact");
const QString pageOption = QStringLiteral("page");

// What the command line asks of the search, or the message saying what is wrong with it.
std::optional<SearchRequest> requestOf(const CommandArguments &arguments, QString *error)
{
    SearchRequest request;
    if (arguments.isSet(kindOption)) {
        const QString name = arguments.value(kindOption);
        std::optional<SearchKind> kind;
        for (const SearchKind candidate : SearchKinds::all()) {
            if (SearchKinds::text(candidate).compare(name, Qt::CaseInsensitive) == 0)
                kind = candidate;
        }
        if (!kind) {
            *error =
                QStringLiteral("unknown kind '%1': use book, Sound, Film or Photo").arg(VisibleText::escaped(name));
            return std::nullopt;
        }
        request.kind = *kind;
    }
    if (arguments.isSet(onlyOption)) {
        const QString only = arguments.value(onlyOption);
        if (only != u"first" && only != u"second") {
            *error =
                QStringLiteral("unknown column '%1' for --only: use first or second").arg(VisibleText::escaped(only));
            return std::nullopt;
        }
        request.firstColumn = only == u"first";
        request.secondColumn = only == u"second";
    }
    request.exact = arguments.isSet(exactOption);
    if (arguments.isSet(pageOption)) {
        bool ok = false;
        request.page = arguments.value(pageOption).toInt(&ok);
        if (!ok || request.page < 1) {
            *error = QStringLiteral("bad page '%1': use a whole number from 1")
                         .arg(VisibleText::escaped(arguments.value(pageOption)));
            return std::nullopt;
        }
    }
    request.phrase = arguments.words.at(0);
    return request;
}

// Said on standard error when the index file cannot serve; the scan answers all the same.
void sayIndexUnusable(const QString &indexPath)
{
    QTextStream(stderr) << "ganjine: the search index is damaged or not ganjine's own; searching without it: "
                        << LibraryFolder::shownPath(indexPath) << Qt::endl;
}

// The index answers when it was made for the library as it stands; the search never waits
// for a build (the scan answers instead, and `ganjine index` builds it).
// A search only reads the index: it never takes its write lock, never builds it, and a file
// that is not the program's own or not true for the library leaves the answer to the scan. An
// index that is only out of date or not built yet is no news; a file in its place that cannot
// be read as one is.
std::unique_ptr<SearchIndex> readyIndex(Library &library)
{
    const QString indexPath = SearchIndex::defaultPath(library.path());
    auto index = std::make_unique<SearchIndex>(library, indexPath);
    if (!index->useIfCurrent()) {
        const QFileInfo place(indexPath);
        if ((place.exists() || place.isSymLink()) && !SearchIndexBuilder::isOwnIndex(indexPath, library.path()))
            sayIndexUnusable(indexPath);
        return nullptr;
    }
    return index;
}

int runSearch(const CommandArguments &arguments)
{
    QString error;
    const std::optional<SearchRequest> request = requestOf(arguments, &error);
    if (!request)
        return fail(error);
    const auto library = LibraryFolder::open();
    const std::unique_ptr<SearchIndex> index = readyIndex(*library);
    const SearchQuery query(*library, index.get());
    const qint64 total = query.count(*request);
    const QList<SearchHit> hits = query.hits(*request);
    // A statement on the index failed on the way (the scan answered it).
    if (index && index->hasFailed())
        sayIndexUnusable(index->path());
    out() << "total: " << total << '\n';
    for (const ResultSlot &slot : SearchPager::slotsFor(*request, hits)) {
        if (slot.text.isEmpty())
            continue;
        out() << VisibleText::escaped(slot.text) << '\t' << slot.openId << '\t' << VisibleText::escaped(slot.rowKey)
              << '\n';
    }
    out().flush();
    return 0;
}

std::atomic_bool interrupted = false;

void stopIndexing(int)
{
    interrupted = true;
}

int buildIndex(const CommandArguments &)
{
    const QString libraryPath = LibraryFolder::databaseFile();
    if (!QFileInfo(libraryPath).isFile())
        return fail(QStringLiteral("no library here: %1 not found").arg(LibraryFolder::shownPath(libraryPath)));
    const QString indexPath = SearchIndex::defaultPath(libraryPath);
    QDir().mkpath(QFileInfo(indexPath).absolutePath());
    SearchIndexBuilder builder(libraryPath, indexPath);

    // Ctrl+C stops soon, inside a statement too; what was indexed is kept, and the next run goes
    // on from there.
    interrupted = false;
    const auto previous = std::signal(SIGINT, stopIndexing);
    TerminalProgress progress(stderr, "indexing");
    qint64 rows = 0;
    bool completed = false;
    try {
        completed = builder.update(
            [&](qint64 done, qint64 total) {
                rows = total;
                progress.show(done, total);
            },
            &interrupted,
            [] {
                QTextStream(stderr) << "ganjine: another index build of this library is running; waiting for it"
                                    << Qt::endl;
            });
    } catch (const LibraryError &error) {
        progress.finish();
        std::signal(SIGINT, previous);
        return fail(LibraryFolder::shownMessage(error.message()));
    }
    progress.finish();
    std::signal(SIGINT, previous);
    if (!completed) {
        fail(QStringLiteral("indexing stopped; what was indexed is kept for the next run"));
        return 130;
    }
    out() << "search index ready: " << LibraryFolder::shownPath(indexPath) << " (" << rows << " rows)\n";
    out().flush();
    return 0;
}

} // namespace

TextCommand search()
{
    TextCommand command;
    command.name = QStringLiteral("search");
    command.options = {
        {kindOption, QStringLiteral("book|Sound|Film|Photo"), QStringLiteral("What to search (default book).")},
        {onlyOption, QStringLiteral("first|second"),
         QStringLiteral("Search only the first column (titles) or the second (page text, descriptions).")},
        {exactOption, QString(), QStringLiteral("Exact mode: a space on each side of the phrase.")},
        {pageOption, QStringLiteral("N"), QStringLiteral("The result page, from 1 (default 1).")},
    };
    command.words = {{QStringLiteral("PHRASE"), QStringLiteral("the phrase")}};
    command.help = QStringLiteral("search as the search window does: \"total: N\", then each result line, tab, "
                                  "open id, tab, row key");
    command.run = &runSearch;
    command.tooManyWords = QStringLiteral("search takes one phrase; quote a phrase of several words");
    return command;
}

TextCommand index()
{
    TextCommand command;
    command.name = QStringLiteral("index");
    command.help = QStringLiteral("build the search index, with its progress");
    command.run = &buildIndex;
    command.refusedOption = QStringLiteral("index takes no --%1: ganjine index [--library DIR]");
    return command;
}

} // namespace SearchCommands
