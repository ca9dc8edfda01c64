#include "cli/SearchCommands.h"

#include <atomic>
#include <csignal>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"
#include "cli/VisibleText.h"
#include "logic/SearchPager.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchQuery.h"

namespace SearchCommands {

namespace {

const QString kSearch = QStringLiteral("search");
const QString kIndex = QStringLiteral("index");

int fail(const QString &message)
{
    QTextStream(stderr) << "ganjine: " << message << Qt::endl;
    return 1;
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The first argument that is not an option or an option's value.
QString commandOf(const QStringList &arguments)
{
    static const QStringList withValue{QStringLiteral("--library"), QStringLiteral("--kind"), QStringLiteral("--only"),
                                       QStringLiteral("--page")};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--")
            return arguments.value(i + 1);
        if (withValue.contains(argument))
            ++i;
        else if (!argument.startsWith(u'-'))
            return argument;
    }
    return {};
}

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Ganjine: search a library, or build its search index.\n\n")
                                     + synopsis());
    parser.addHelpOption();
    parser.addOption({QStringLiteral("library"), QStringLiteral("The library folder."), QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("kind"), QStringLiteral("book, Sound, Film or Photo (default book)."), QStringLiteral("KIND")});
    parser.addOption({QStringLiteral("only"),
                      QStringLiteral("Search only the first column (titles) or the "
                                     "second (page text, descriptions)."),
                      QStringLiteral("first|second")});
    parser.addOption({QStringLiteral("exact"), QStringLiteral("Exact mode: a space on each side of the phrase.")});
    parser.addOption(
        {QStringLiteral("page"), QStringLiteral("The result page, from 1 (default 1)."), QStringLiteral("N")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("search or index"));
    parser.addPositionalArgument(QStringLiteral("phrase"), QStringLiteral("The phrase to search for (search)."));
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// What the command line asks of the search, or the message saying what is wrong with it.
std::optional<SearchRequest> requestOf(const QCommandLineParser &parser, QString *error)
{
    SearchRequest request;
    if (parser.isSet(QStringLiteral("kind"))) {
        const QString name = parser.value(QStringLiteral("kind"));
        std::optional<SearchKind> kind;
        for (const SearchKind candidate : SearchKinds::all()) {
            if (SearchKinds::text(candidate).compare(name, Qt::CaseInsensitive) == 0)
                kind = candidate;
        }
        if (!kind) {
            *error = QStringLiteral("unknown kind '%1': use book, Sound, Film or Photo").arg(name);
            return std::nullopt;
        }
        request.kind = *kind;
    }
    if (parser.isSet(QStringLiteral("only"))) {
        const QString only = parser.value(QStringLiteral("only"));
        if (only != u"first" && only != u"second") {
            *error = QStringLiteral("unknown column '%1' for --only: use first or second").arg(only);
            return std::nullopt;
        }
        request.firstColumn = only == u"first";
        request.secondColumn = only == u"second";
    }
    request.exact = parser.isSet(QStringLiteral("exact"));
    if (parser.isSet(QStringLiteral("page"))) {
        bool ok = false;
        request.page = parser.value(QStringLiteral("page")).toInt(&ok);
        if (!ok || request.page < 1) {
            *error =
                QStringLiteral("bad page '%1': use a whole number from 1").arg(parser.value(QStringLiteral("page")));
            return std::nullopt;
        }
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2) {
        *error = QStringLiteral("search needs the phrase: ganjine search [options] PHRASE");
        return std::nullopt;
    }
    if (positional.size() > 2) {
        *error = QStringLiteral("search takes one phrase; quote a phrase of several words");
        return std::nullopt;
    }
    request.phrase = positional.at(1);
    return request;
}

// The library of the current folder, which --library has made current. The folder's name need
// not be UTF-8.
QString databaseHere()
{
    return LibraryPaths::databaseFile(LibraryPaths::appDirFrom(LibraryPaths::currentDir()));
}

// The index answers when it was made for the library as it stands; the search never waits
// for a build (the scan answers instead, and `ganjine index` builds it).
std::unique_ptr<SearchIndex> readyIndex(Library &library)
{
    const QString path = SearchIndex::defaultPath(library.path());
    try {
        if (!QFileInfo::exists(path) || !SearchIndexBuilder(library.path(), path).isCurrent())
            return nullptr;
    } catch (const LibraryError &) {
        return nullptr;
    }
    auto index = std::make_unique<SearchIndex>(library, path);
    const auto working = [&index] {
        return index->state() == SearchIndex::State::Checking || index->state() == SearchIndex::State::Building;
    };
    QEventLoop loop;
    QObject::connect(index.get(), &SearchIndex::stateChanged, &loop, [&] {
        if (!working())
            loop.quit();
    });
    index->start();
    if (working())
        loop.exec();
    if (index->state() != SearchIndex::State::Ready)
        return nullptr;
    return index;
}

int search(const SearchRequest &request)
{
    const auto library = Library::open(databaseHere());
    const std::unique_ptr<SearchIndex> index = readyIndex(*library);
    const SearchQuery query(*library, index.get());
    out() << "total: " << query.count(request) << '\n';
    for (const ResultSlot &slot : SearchPager::slotsFor(request, query.hits(request))) {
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

int buildIndex()
{
    const QString libraryPath = databaseHere();
    if (!QFileInfo(libraryPath).isFile())
        return fail(QStringLiteral("no library here: %1 not found").arg(QDir::toNativeSeparators(libraryPath)));
    const QString indexPath = SearchIndex::defaultPath(libraryPath);
    QDir().mkpath(QFileInfo(indexPath).absolutePath());
    SearchIndexBuilder builder(libraryPath, indexPath);

    // Ctrl+C stops at the next chunk; what was indexed is kept, and the next run goes on from there.
    interrupted = false;
    const auto previous = std::signal(SIGINT, stopIndexing);
    TerminalProgress progress(stderr, "indexing");
    qint64 rows = 0;
    const bool completed = builder.update(
        [&](qint64 done, qint64 total) {
            rows = total;
            progress.show(done, total);
        },
        &interrupted);
    progress.finish();
    std::signal(SIGINT, previous);
    if (!completed) {
        fail(QStringLiteral("indexing stopped; what was indexed is kept for the next run"));
        return 130;
    }
    out() << "search index ready: " << QDir::toNativeSeparators(indexPath) << " (" << rows << " rows)\n";
    out().flush();
    return 0;
}

int runCommand(const QString &command, const QCommandLineParser &parser)
{
    if (command == kIndex) {
        for (const char *option : {"kind", "only", "exact", "page"}) {
            if (parser.isSet(QLatin1String(option)))
                return fail(
                    QStringLiteral("index takes no --%1: ganjine index [--library DIR]").arg(QLatin1String(option)));
        }
        if (parser.positionalArguments().size() > 1)
            return fail(QStringLiteral("index takes no phrase: ganjine index [--library DIR]"));
        return buildIndex();
    }
    QString error;
    const std::optional<SearchRequest> request = requestOf(parser, &error);
    if (!request)
        return fail(error);
    return search(*request);
}

} // namespace

QString synopsis()
{
    return QStringLiteral(
        "  ganjine search [--library DIR] [--kind book|Sound|Film|Photo] [--only first|second] [--exact]\n"
        "                 [--page N] PHRASE\n"
        "                                          search as the search window does: \"total: N\", then\n"
        "                                          each result line, tab, open id, tab, row key\n"
        "  ganjine index [--library DIR]           build the search index, with its progress");
}

std::optional<int> run(int &argc, char **argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    const QString command = commandOf(arguments);
    if (command != kSearch && command != kIndex)
        return std::nullopt;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        out().flush();
        return 0;
    }
    if (parser.isSet(QStringLiteral("library"))) {
        const QByteArray folder = CommandLine::nativeLibraryFolder(argc, argv);
        if (!LibraryPaths::enterFolder(folder))
            return fail(QStringLiteral("cannot enter the library folder '%1'").arg(VisibleText::escapedBytes(folder)));
    }
    QCoreApplication application(argc, argv);
    try {
        return runCommand(command, parser);
    } catch (const LibraryError &failure) {
        return fail(failure.message());
    }
}

} // namespace SearchCommands
