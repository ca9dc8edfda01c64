// Building the subject list of a 20,000-subject library: one read and an in-memory walk
// (loadSubjectList) against one query per subject. Both run on the
// same library file; the summary at the end gives their ratio from the same run.

#include <cstdio>
#include <map>
#include <memory>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "logic/SubjectListBuilder.h"
#include "store/Library.h"
#include "store/MediaKind.h"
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

void BM_LoadSubjectList(benchmark::State &state)
{
    const Library &library = benchLibrary(int(state.range(0)));
    QList<SubjectRow> rows;
    for (auto _ : state) {
        rows = loadSubjectList(library, MediaKind::Books);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(rows.size());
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
    if (rows != loadSubjectList(library, MediaKind::Books))
        state.SkipWithError("the two builds list different rows");
}

BENCHMARK(BM_LoadSubjectList)->ArgName("parentIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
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
