// The first result page of a search (the count and fifteen hits) on a generated library of
// 100,000 pages, about 400 MB of Persian HTML: through the search index, by the folded scan
// that answers without it, and by the plain LIKE scan of the same statements without folding
// (the baseline). Phrases: a selective one (a word on 20 pages), a common one (a word on
// nearly every page) and a two-letter one (which the index leaves to the scan).
//
// GANJINE_SEARCH_PAGES sets the number of pages (default 100000), GANJINE_SEARCH_DIR the
// folder where the library and its index are kept between runs (default
// /tmp/ganjine-searchbench-<pages>); GANJINE_SEARCH_REBUILD=1 builds the index again and
// times it.

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSqlQuery>

#include "SearchPageGenerator.h"
#include "store/Library.h"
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

void firstPage(benchmark::State &state, SearchIndex *index)
{
    const SearchQuery query(*bench().library, index);
    const SearchRequest request = requestFor(int(state.range(0)));
    qint64 total = 0;
    for (auto _ : state) {
        const SearchResult result = query.run(request);
        total = result.total;
        benchmark::DoNotOptimize(result.hits.size());
    }
    state.counters["hits"] = double(total);
    state.SetLabel(query.route(request) == SearchQuery::Route::Index ? "index" : "scan");
}

void BM_IndexFirstPage(benchmark::State &state)
{
    firstPage(state, bench().index.get());
}

void BM_FoldedScanFirstPage(benchmark::State &state)
{
    firstPage(state, nullptr);
}

// The same two statements with the engine's own LIKE on the stored text: what a search
// without folding and without an index costs.
void BM_PlainLikeFirstPage(benchmark::State &state)
{
    const QString pattern = QLatin1Char('%') + phrases().at(int(state.range(0))) + QLatin1Char('%');
    qint64 total = 0;
    for (auto _ : state) {
        QSqlQuery count = bench().library->query(
            QStringLiteral("SELECT count(*) FROM book_index WHERE (title LIKE ? OR content LIKE ?)"),
            {pattern, pattern});
        total = count.next() ? count.value(0).toLongLong() : 0;
        QSqlQuery hits = bench().library->query(
            QStringLiteral("SELECT id, book_id, title FROM book_index WHERE (title LIKE ? OR content LIKE ?) "
                           "ORDER BY id LIMIT 15 OFFSET 0"),
            {pattern, pattern});
        int rows = 0;
        while (hits.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["hits"] = double(total);
}

void phraseArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("phrase")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainLikeFirstPage)->Apply(phraseArgs);
BENCHMARK(BM_FoldedScanFirstPage)->Apply(phraseArgs);
BENCHMARK(BM_IndexFirstPage)->Apply(phraseArgs);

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
        clock.start();
        SearchIndexBuilder builder(libraryPath, indexPath);
        builder.reset();
        builder.update();
        std::printf("index built in %.1f s\n", clock.elapsed() / 1000.0);
    }
    bench().library = Library::open(libraryPath);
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
    for (int p = 0; p < 3; ++p) {
        const std::string arg = "/phrase:" + std::to_string(p);
        const std::string index = "BM_IndexFirstPage" + arg;
        const std::string plain = "BM_PlainLikeFirstPage" + arg;
        const std::string folded = "BM_FoldedScanFirstPage" + arg;
        std::printf("%s phrase\n", names[p]);
        reporter.printRatio("  index / plain LIKE scan", index, plain);
        reporter.printRatio("  folded scan / plain LIKE scan", folded, plain);
    }
    benchmark::Shutdown();
    bench().index.reset();
    bench().library.reset();
    return 0;
}
