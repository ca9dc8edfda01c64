// The first result page of a search (its fifteen hits) and its count, each on its own, on a
// generated library of 100,000 pages, about 400 MB of Persian HTML: through the search index,
// by the folded scan that answers without it, and by the plain LIKE scan of the same
// statements without folding (the baseline). Phrases: a selective one (a word on 20 pages), a common one (a word on
// nearly every page) and a two-letter one (which the index leaves to the scan).
//
// GANJINE_SEARCH_PAGES sets the number of pages (default 100000), GANJINE_SEARCH_DIR the
// folder where the library and its index are kept between runs (default
// /tmp/ganjine-searchbench-<pages>); GANJINE_SEARCH_REBUILD=1 builds the index again and
// times it against a build of the earlier design (trigrams with positions, and the folded
// texts kept compressed to take rows out again) in the same run.

#include <cstdio>
#include <string>
#include <string_view>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSqlQuery>

#include "SearchPageGenerator.h"
#include "store/Library.h"
#include "store/PersianFold.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchQuery.h"

namespace {

struct Bench
{
    std::unique_ptr<Library> library;
    std::unique_ptr<SearchIndex> index;
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

const QStringList &phrases()
{
    static const QStringList list{SearchPageGenerator::kRareWord, SearchPageGenerator::kCommonWord,
                                  QStringLiteral("در")};
    return list;
}

SearchRequest requestFor(int phrase)
{
    SearchRequest request;
    request.kind = SearchKind::Book;
    request.phrase = phrases().at(phrase);
    return request;
}

// part 0: the first page's fifteen hits, which the window shows at once; part 1: the count,
// which comes after them from a thread of its own (the same statement on its own connection).
enum Part { FirstPage, Count };

void search(benchmark::State &state, SearchIndex *index)
{
    const SearchQuery query(*bench().library, index);
    const SearchRequest request = requestFor(int(state.range(0)));
    const bool count = state.range(1) == Count;
    qint64 found = 0;
    for (auto _ : state) {
        if (count) {
            found = query.count(request);
        } else {
            const QList<SearchHit> hits = query.hits(request);
            found = hits.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = double(found);
    state.SetLabel(query.route(request) == SearchQuery::Route::Index ? "index" : "scan");
}

void BM_Index(benchmark::State &state)
{
    search(state, bench().index.get());
}

void BM_FoldedScan(benchmark::State &state)
{
    search(state, nullptr);
}

// The same two statements with the engine's own LIKE on the stored text: what a search
// without folding and without an index costs.
void BM_PlainLike(benchmark::State &state)
{
    const QString pattern = QLatin1Char('%') + phrases().at(int(state.range(0))) + QLatin1Char('%');
    const bool count = state.range(1) == Count;
    qint64 found = 0;
    for (auto _ : state) {
        if (count) {
            QSqlQuery total = bench().library->query(
                QStringLiteral("SELECT count(*) FROM book_index WHERE (title LIKE ? OR content LIKE ?)"),
                {pattern, pattern});
            found = total.next() ? total.value(0).toLongLong() : 0;
        } else {
            QSqlQuery hits = bench().library->query(
                QStringLiteral("SELECT id, book_id, title FROM book_index WHERE (title LIKE ? OR content LIKE ?) "
                               "ORDER BY id LIMIT 15 OFFSET 0"),
                {pattern, pattern});
            found = 0;
            while (hits.next())
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = double(found);
}

void phraseArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"phrase", "part"})->Unit(benchmark::kMillisecond);
    for (int phrase = 0; phrase < 3; ++phrase) {
        for (int part : {FirstPage, Count})
            b->Args({phrase, part});
    }
}

BENCHMARK(BM_PlainLike)->Apply(phraseArgs);
BENCHMARK(BM_FoldedScan)->Apply(phraseArgs);
BENCHMARK(BM_Index)->Apply(phraseArgs);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Mean &mean = m_times[run.run_name.str()];
                mean.cpu += run.GetAdjustedCPUTime();
                mean.real += run.GetAdjustedRealTime();
                ++mean.count;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio(const char *label, const std::string &a, const std::string &b) const
    {
        const auto x = m_times.find(a);
        const auto y = m_times.find(b);
        if (x == m_times.end() || y == m_times.end())
            return;
        std::printf("%s: %.2f ms / %.2f ms CPU = %.4f (%.1f times faster); real %.2f ms / %.2f ms\n", label,
                    x->second.cpuMean(), y->second.cpuMean(), x->second.cpuMean() / y->second.cpuMean(),
                    y->second.cpuMean() / x->second.cpuMean(), x->second.realMean(), y->second.realMean());
    }

private:
    struct Mean
    {
        double cpu = 0, real = 0;
        int count = 0;
        double cpuMean() const { return cpu / count; }
        double realMean() const { return real / count; }
    };
    std::map<std::string, Mean> m_times;
};

qint64 fileSize(const QString &path)
{
    qint64 size = 0;
    for (const char *suffix : {"", "-wal", "-shm"})
        size += QFileInfo(path + QLatin1String(suffix)).size();
    return size;
}

// The earlier design, built the way its builder did: a contentless FTS5 trigram table with
// positions over both columns, and a table of the folded texts (the body compressed) that
// let a changed row's trigrams be taken out. Only for the ratio of build times.
double buildEarlierDesign(const QString &libraryPath, const QString &indexPath)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(indexPath + QLatin1String(suffix));
    QElapsedTimer clock;
    clock.start();
    sqlite3 *library = nullptr;
    sqlite3 *index = nullptr;
    sqlite3_open_v2(QFile::encodeName(libraryPath).constData(), &library, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(indexPath).constData(), &index);
    sqlite3_exec(index,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE VIRTUAL TABLE fts USING fts5(title, body, content='', columnsize=0, detail=full, "
                 "tokenize='trigram case_sensitive 1');"
                 "CREATE TABLE docs (id INTEGER PRIMARY KEY, hash INTEGER NOT NULL, title TEXT, body BLOB);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *read = nullptr, *text = nullptr, *doc = nullptr;
    sqlite3_prepare_v2(library, "SELECT id, title, content FROM book_index ORDER BY id", -1, &read, nullptr);
    sqlite3_prepare_v2(index, "INSERT INTO fts (rowid, title, body) VALUES (?, ?, ?)", -1, &text, nullptr);
    sqlite3_prepare_v2(index, "INSERT INTO docs (id, hash, title, body) VALUES (?, ?, ?, ?)", -1, &doc, nullptr);
    std::string title, body;
    qint64 written = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const auto column = [read](int i) {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(read, i));
            return std::string_view(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(read, i)));
        };
        const qint64 id = sqlite3_column_int64(read, 0);
        PersianFold::foldUtf8(column(1), title);
        PersianFold::foldUtf8(column(2), body);
        sqlite3_bind_int64(text, 1, id);
        sqlite3_bind_text(text, 2, title.data(), int(title.size()), SQLITE_STATIC);
        sqlite3_bind_text(text, 3, body.data(), int(body.size()), SQLITE_STATIC);
        sqlite3_step(text);
        sqlite3_reset(text);
        const QByteArray packed = qCompress(QByteArray::fromRawData(body.data(), qsizetype(body.size())), 1);
        sqlite3_bind_int64(doc, 1, id);
        sqlite3_bind_int64(doc, 2, qint64(qHash(QByteArrayView(body.data(), qsizetype(body.size())))));
        sqlite3_bind_text(doc, 3, title.data(), int(title.size()), SQLITE_STATIC);
        sqlite3_bind_blob(doc, 4, packed.constData(), int(packed.size()), SQLITE_STATIC);
        sqlite3_step(doc);
        sqlite3_reset(doc);
        written += qint64(title.size() + body.size());
        if (written >= (64 << 20)) {
            sqlite3_exec(index, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
            written = 0;
        }
    }
    sqlite3_exec(index, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(read);
    sqlite3_finalize(text);
    sqlite3_finalize(doc);
    sqlite3_close(index);
    sqlite3_close(library);
    return clock.elapsed() / 1000.0;
}

qint64 textBytes(Library &library)
{
    QSqlQuery sum =
        library.query(QStringLiteral("SELECT sum(length(CAST(title AS BLOB)) + length(CAST(content AS BLOB))) "
                                     "FROM book_index"));
    return sum.next() ? sum.value(0).toLongLong() : 0;
}

void prepare()
{
    const int pages = qEnvironmentVariableIsSet("GANJINE_SEARCH_PAGES")
        ? qEnvironmentVariableIntValue("GANJINE_SEARCH_PAGES")
        : 100000;
    const QString dir = qEnvironmentVariableIsSet("GANJINE_SEARCH_DIR")
        ? qEnvironmentVariable("GANJINE_SEARCH_DIR")
        : QStringLiteral("/tmp/ganjine-searchbench-%1").arg(pages);
    QDir().mkpath(dir);
    const QString libraryPath = dir + QStringLiteral("/info.dat");
    const QString indexPath = dir + QStringLiteral("/info.search");
    QElapsedTimer clock;
    if (!QFileInfo::exists(libraryPath)) {
        clock.start();
        const std::unique_ptr<Library> created = Library::create(libraryPath);
        SearchPageGenerator::generate(*created, pages);
        std::printf("library of %d pages generated in %.1f s\n", pages, clock.elapsed() / 1000.0);
    }
    std::printf("library: %s, %.1f MB\n", qPrintable(libraryPath), QFileInfo(libraryPath).size() / 1e6);
    if (!QFileInfo::exists(indexPath) || qEnvironmentVariableIntValue("GANJINE_SEARCH_REBUILD")) {
        const QString earlierPath = dir + QStringLiteral("/earlier.search");
        const double earlier = buildEarlierDesign(libraryPath, earlierPath);
        const qint64 earlierSize = fileSize(earlierPath);
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(earlierPath + QLatin1String(suffix));
        clock.start();
        SearchIndexBuilder builder(libraryPath, indexPath);
        builder.reset();
        builder.update();
        const double built = clock.elapsed() / 1000.0;
        std::printf("index built in %.1f s; the earlier design in %.1f s (%.1f MB): build time ratio %.3f\n", built,
                    earlier, earlierSize / 1e6, built / earlier);
    }
    bench().library = Library::open(libraryPath);
    const qint64 text = textBytes(*bench().library);
    std::printf("texts: %.1f MB; index / texts = %.3f\n", text / 1e6, double(fileSize(indexPath)) / double(text));
    bench().index = std::make_unique<SearchIndex>(*bench().library, indexPath);
    bench().index->start();
    while (bench().index->state() != SearchIndex::State::Ready && bench().index->state() != SearchIndex::State::Failed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("index: %s, %.1f MB, %s\n", qPrintable(indexPath), fileSize(indexPath) / 1e6,
                QMetaEnum::fromType<SearchIndex::State>().valueToKey(int(bench().index->state())));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    prepare();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *names[] = {"selective", "common", "two letters"};
    const char *parts[] = {"first page", "count"};
    for (int p = 0; p < 3; ++p) {
        for (int part : {FirstPage, Count}) {
            const std::string arg = "/phrase:" + std::to_string(p) + "/part:" + std::to_string(part);
            std::printf("%s phrase, %s\n", names[p], parts[part]);
            reporter.printRatio("  index / plain LIKE scan", "BM_Index" + arg, "BM_PlainLike" + arg);
            reporter.printRatio("  folded scan / plain LIKE scan", "BM_FoldedScan" + arg, "BM_PlainLike" + arg);
        }
        reporter.printRatio("  index: first page / count", "BM_Index/phrase:" + std::to_string(p) + "/part:0",
                            "BM_Index/phrase:" + std::to_string(p) + "/part:1");
    }
    benchmark::Shutdown();
    bench().index.reset();
    bench().library.reset();
    return 0;
}
