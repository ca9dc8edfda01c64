// Building the subject list of a 20,000-subject library: one read and an in-memory walk
// (loadSubjectList), with the titles' order kept from the build before and without it, against
// one query per subject, and against the same build from the
// engine's sort with the collator (the read before sort keys). The table read in code-point
// order gives the measure all are compared with. All run on the same library file; the summary
// at the end gives the ratios from the same run.

#include <cstdio>
#include <map>
#include <memory>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "logic/SubjectListBuilder.h"
#include "store/Library.h"
#include "store/ListOrderCache.h"
#include "store/MediaKind.h"
#include "store/SubjectQueries.h"
#include "SubjectQueryPerSubject.h"
#include "SubjectTreeGenerator.h"

namespace {

constexpr int kSubjects = 20000;

// The schema leaves Tree.parent_id without an index; the second library adds one, which is
// the best case for the query-per-subject build.
enum class ParentIndex { Without = 0, With = 1 };

class BenchLibrary
{
public:
    explicit BenchLibrary(ParentIndex index)
        : m_library(Library::create(m_dir.filePath(QStringLiteral("info.dat"))))
    {
        generateSubjectTable(*m_library, MediaKind::Books, kSubjects);
        if (index == ParentIndex::With)
            m_library->exec(QStringLiteral("create index Tree_parent on Tree (parent_id)"));
    }
    const Library &library() const { return *m_library; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Library> m_library;
};

// Made on first use; main() drops them while the Qt SQL connections can still be closed.
std::map<int, std::unique_ptr<BenchLibrary>> &benchLibraries()
{
    static std::map<int, std::unique_ptr<BenchLibrary>> libraries;
    return libraries;
}

const Library &benchLibrary(int index)
{
    auto &entry = benchLibraries()[index];
    if (!entry)
        entry = std::make_unique<BenchLibrary>(ParentIndex(index));
    return entry->library();
}

// As the browsers build it at every activation after the first: the order of the titles is
// the one kept from the activation before.
void BM_LoadSubjectList(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    ListRows rows;
    for (auto _ : state) {
        rows = loadSubjectList(library, MediaKind::Books);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows.size());
}

// The first activation, or the first after a change of the table: no order kept, so the titles
// are sorted and their order written to the cache.
void BM_LoadSubjectListUnkept(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    const QString kept = ListOrderCache::fileFor(library.path(), QStringLiteral("subjects-Tree"));
    ListRows rows;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(kept);
        state.ResumeTiming();
        rows = loadSubjectList(library, MediaKind::Books);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows.size());
}

// The table in the order the engine's sort gives with a collation, read into records as
// SubjectQueries::all reads them.
QList<SubjectRecord> readSorted(const Library &library, const QString &orderBy)
{
    QSqlQuery query = library.query(QStringLiteral("select id, parent_id, title from Tree order by ") + orderBy);
    QList<SubjectRecord> table;
    const auto valueAt = [&query](int column) { return query.isNull(column) ? QVariant() : query.value(column); };
    while (query.next()) {
        if (const std::optional<SubjectRecord> record = SubjectQueries::recordFrom(valueAt(0), valueAt(1), valueAt(2)))
            table.append(*record);
    }
    return table;
}

void BM_CodePointOrderRead(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    QList<SubjectRecord> table;
    for (auto _ : state) {
        table = readSorted(library, QStringLiteral("title"));
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["rows"] = double(table.size());
}

void BM_EngineCollationLoad(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    ListRows rows;
    for (auto _ : state) {
        rows = buildSubjectList(readSorted(library, QStringLiteral("title collate PERSIAN")));
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows.size());
    if (rows != loadSubjectList(library, MediaKind::Books))
        state.SkipWithError("the engine's sort and the sort keys list different rows");
}

void BM_QueryPerSubject(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    QList<SubjectRow> rows;
    for (auto _ : state) {
        rows = subjectListQueryPerSubject(library, MediaKind::Books);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(rows.size());
    if (rows != loadSubjectList(library, MediaKind::Books).toList())
        state.SkipWithError("the two builds list different rows");
}

BENCHMARK(BM_LoadSubjectList)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSubjectListUnkept)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCollationLoad)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodePointOrderRead)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryPerSubject)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of every benchmark run to print the ratio once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text when the output goes to a file or a pipe.
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Mean &mean = m_means[{run.run_name.function_name, run.run_name.args}];
                mean.real += run.GetAdjustedRealTime();
                mean.cpu += run.GetAdjustedCPUTime();
                ++mean.count;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Real time is what a reader waits; CPU time is steadier on a busy machine.
    void printRatios() const
    {
        for (const char *args : {"parentIndex:0", "parentIndex:1"}) {
            printAgainstCodePoint(args, "BM_LoadSubjectList");
            printAgainstCodePoint(args, "BM_LoadSubjectListUnkept");
            printAgainstCodePoint(args, "BM_EngineCollationLoad");
            const Mean *one = find("BM_LoadSubjectList", args);
            const Mean *perSubject = find("BM_QueryPerSubject", args);
            if (!one || !perSubject)
                continue;
            std::printf("%s: loadSubjectList / query per subject = %.2f ms / %.1f ms = %.5f real "
                        "(%.0fx faster); %.2f ms / %.1f ms = %.5f CPU (%.0fx faster)\n",
                        args, one->realMean(), perSubject->realMean(), one->realMean() / perSubject->realMean(),
                        perSubject->realMean() / one->realMean(), one->cpuMean(), perSubject->cpuMean(),
                        one->cpuMean() / perSubject->cpuMean(), perSubject->cpuMean() / one->cpuMean());
        }
    }

private:
    void printAgainstCodePoint(const char *args, const char *function) const
    {
        const Mean *build = find(function, args);
        const Mean *read = find("BM_CodePointOrderRead", args);
        if (!build || !read)
            return;
        std::printf("%s: %s / code-point order read = %.2f ms / %.2f ms = %.2f real; %.2f ms / %.2f ms = %.2f CPU\n",
                    args, function, build->realMean(), read->realMean(), build->realMean() / read->realMean(),
                    build->cpuMean(), read->cpuMean(), build->cpuMean() / read->cpuMean());
    }

    struct Mean
    {
        double real = 0;
        double cpu = 0;
        int count = 0;
        double realMean() const { return real / count; }
        double cpuMean() const { return cpu / count; }
    };

    const Mean *find(const std::string &function, const std::string &args) const
    {
        const auto found = m_means.find({function, args});
        return found == m_means.end() ? nullptr : &found->second;
    }

    std::map<std::pair<std::string, std::string>, Mean> m_means;
};

} // namespace

int main(int argc, char **argv)
{
    // The orders the lists keep go to a cache of the run's own.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    benchLibraries().clear();
    return 0;
}
