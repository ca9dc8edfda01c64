// Filling the alphabetical book list with 100,000 books: the program's paired list (one read
// in Persian order, the titles handed to the list's model in one go) against a plain list
// widget filled row by row from the same rows, and until the first rows are painted. The read
// alone is timed three ways: the program's (rows as stored, sorted by sort keys), the engine's
// sort with the collator ("order by title collate PERSIAN", the read before the keys), and the
// engine's sort in code-point order, which all are given as ratios to.

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/BookQueries.h"
#include "store/Library.h"
#include "store/ListOrderCache.h"
#include "SubjectTreeGenerator.h"
#include "widgets/IdListBox.h"
#include "widgets/PairedList.h"
#include "widgets/TitleListBox.h"

namespace {

constexpr int kBooks = 100000;

struct BenchLibrary
{
    QTemporaryDir dir;
    std::unique_ptr<Library> library;
};

std::unique_ptr<BenchLibrary> &benchLibrary()
{
    static std::unique_ptr<BenchLibrary> instance;
    return instance;
}

const Library &library()
{
    auto &entry = benchLibrary();
    if (!entry) {
        entry = std::make_unique<BenchLibrary>();
        entry->library = Library::create(entry->dir.filePath(QStringLiteral("info.dat")));
        generateBookTable(*entry->library, kBooks);
    }
    return *entry->library;
}

void BM_PairedListFill(benchmark::State &state)
{
    TitleListBox titles;
    IdListBox ids;
    PairedList list(&titles, &ids);
    int rows = 0;
    for (auto _ : state) {
        const ListRows books = BookQueries::alphabetical(library());
        list.fill(books);
        list.select(0);
        rows = list.count();
    }
    state.counters["rows"] = rows;
}

// From the read to the first rows painted in a shown list of the alphabetical list's size.
// From activation to the first rows painted. kept:1 is every activation after the first, the
// order of the titles kept from the one before; kept:0 the first one, or the first after a
// change of the books: the titles are sorted and their order written to the cache.
void BM_FirstPaint(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    const QString keptOrder = ListOrderCache::fileFor(library().path(), QStringLiteral("books"));
    QWidget window;
    window.resize(420, 520);
    TitleListBox titles(&window);
    titles.setGeometry(10, 10, 400, 500);
    IdListBox ids(&window);
    PairedList list(&titles, &ids);
    window.show();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        titles.repaint();
        if (!kept)
            QFile::remove(keptOrder);
        state.ResumeTiming();
        const ListRows books = BookQueries::alphabetical(library());
        list.fill(books);
        list.select(0);
        titles.repaint();
        rows = list.count();
    }
    state.counters["rows"] = rows;
}

void BM_PlainListWidgetFill(benchmark::State &state)
{
    QListWidget titles;
    QListWidget ids;
    int rows = 0;
    for (auto _ : state) {
        titles.clear();
        ids.clear();
        for (const ListRow &book : BookQueries::alphabetical(library())) {
            ids.addItem(book.id);
            titles.addItem(book.title);
        }
        titles.setCurrentRow(0);
        rows = titles.count();
    }
    state.counters["rows"] = rows;
}

void BM_CodePointOrderRead(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Read into the same rows as the program's statement, so only the order differs.
        QSqlQuery query = library().query(QStringLiteral("select id, title from book_info order by title"));
        QList<ListRow> books;
        while (query.next())
            books.append({query.value(1).toString(), query.value(0).toString()});
        rows = int(books.size());
    }
    state.counters["rows"] = rows;
}

void BM_EngineCollationRead(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query =
            library().query(QStringLiteral("select id, title from book_info order by title collate PERSIAN"));
        QList<ListRow> books;
        while (query.next())
            books.append({query.value(1).toString(), query.value(0).toString()});
        rows = int(books.size());
    }
    state.counters["rows"] = rows;
}

void BM_PersianOrderRead(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        rows = int(BookQueries::alphabetical(library()).size());
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_FirstPaint)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedListFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListWidgetFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersianOrderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCollationRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodePointOrderRead)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean CPU and real time so the ratios come from this run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const std::string &args = run.run_name.args;
                Mean &mean = m_means[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
                mean.cpu += run.GetAdjustedCPUTime();
                mean.real += run.GetAdjustedRealTime();
                ++mean.count;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio(const char *label, const std::string &a, const std::string &b) const
    {
        const auto x = m_means.find(a);
        const auto y = m_means.find(b);
        if (x != m_means.end() && y != m_means.end()) {
            const Mean &first = x->second;
            const Mean &second = y->second;
            std::printf("%s: %.1f ms / %.1f ms CPU = %.3f; %.1f ms / %.1f ms real = %.3f (means of all repetitions)\n",
                        label, first.cpuMean(), second.cpuMean(), first.cpuMean() / second.cpuMean(), first.realMean(),
                        second.realMean(), first.realMean() / second.realMean());
        }
    }

private:
    struct Mean
    {
        double cpu = 0;
        double real = 0;
        int count = 0;
        double cpuMean() const { return cpu / count; }
        double realMean() const { return real / count; }
    };
    std::map<std::string, Mean> m_means;
};

} // namespace

int main(int argc, char **argv)
{
    // GANJINE_BOOKLIST_LIBRARY=PATH puts the same 100,000 books into the library at PATH in
    // place of its own (a demo library, to look at the list in the program) and runs nothing.
    if (const QString target = qEnvironmentVariable("GANJINE_BOOKLIST_LIBRARY"); !target.isEmpty()) {
        QCoreApplication app(argc, argv);
        const std::unique_ptr<Library> demo = Library::open(target);
        demo->exec(QStringLiteral("delete from book_info"));
        generateBookTable(*demo, kBooks);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The orders the lists keep go to a cache of the run's own.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    library(); // generated before any timing starts
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("first paint, order kept / code-point order read", "BM_FirstPaint/kept:1",
                        "BM_CodePointOrderRead");
    reporter.printRatio("first paint, order not kept / code-point order read", "BM_FirstPaint/kept:0",
                        "BM_CodePointOrderRead");
    reporter.printRatio("paired list fill / plain list widget fill", "BM_PairedListFill", "BM_PlainListWidgetFill");
    reporter.printRatio("paired list fill / code-point order read", "BM_PairedListFill", "BM_CodePointOrderRead");
    reporter.printRatio("Persian order read / code-point order read", "BM_PersianOrderRead", "BM_CodePointOrderRead");
    reporter.printRatio("engine collation read / code-point order read", "BM_EngineCollationRead",
                        "BM_CodePointOrderRead");
    reporter.printRatio("Persian order read / engine collation read", "BM_PersianOrderRead", "BM_EngineCollationRead");
    benchmark::Shutdown();
    benchLibrary().reset();
    return 0;
}
