// Filling the alphabetical book list with 100,000 books: the program's paired list (one read
// in Persian order, the titles handed to the list's model in one go) against a plain list
// widget filled row by row from the same rows. A third run
// reads the same rows in code-point order, to show what the Persian collation costs.

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/BookQueries.h"
#include "store/Library.h"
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
        const QList<ListRow> books = BookQueries::alphabetical(library());
        list.fill(books);
        list.select(0);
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

void BM_PersianOrderRead(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        rows = int(BookQueries::alphabetical(library()).size());
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_PairedListFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListWidgetFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersianOrderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodePointOrderRead)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean CPU time so the ratios come from this run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Mean &mean = m_cpu[run.run_name.function_name];
                mean.total += run.GetAdjustedCPUTime();
                ++mean.count;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio(const char *label, const std::string &a, const std::string &b) const
    {
        const auto x = m_cpu.find(a);
        const auto y = m_cpu.find(b);
        if (x != m_cpu.end() && y != m_cpu.end()) {
            const double a = x->second.mean();
            const double b = y->second.mean();
            std::printf("%s: %.1f ms / %.1f ms CPU (means of all repetitions) = %.3f\n", label, a, b, a / b);
        }
    }

private:
    struct Mean
    {
        double total = 0;
        int count = 0;
        double mean() const { return total / count; }
    };
    std::map<std::string, Mean> m_cpu;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    library(); // generated before any timing starts
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("paired list fill / plain list widget fill", "BM_PairedListFill", "BM_PlainListWidgetFill");
    reporter.printRatio("Persian order read / code-point order read", "BM_PersianOrderRead", "BM_CodePointOrderRead");
    benchmark::Shutdown();
    benchLibrary().reset();
    return 0;
}
