// The CD export of every book of a generated library of 20,000 pages (10,000 books filed under
// 50 subjects below 5 top subjects, pages of about 4 KB of Persian HTML), against VACUUM INTO of
// the same library in the same run: the engine's own copy of a whole database, the least a copy
// of all those rows can cost. The export reads the library row by row, writes a new database in
// one transaction, syncs it and renames it into place; with its search index (`withIndex:1`) it
// also indexes every page.
//
// GANJINE_EXPORT_PAGES sets the number of pages (default 20000), GANJINE_EXPORT_DIR the folder
// where the library is kept between runs (default /tmp/ganjine-exportbench-<pages>).

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "SearchPageGenerator.h"
#include "store/BookQueries.h"
#include "store/CdExport.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryTransaction.h"
#include "store/SubjectQueries.h"

namespace {

QString &libraryFolder()
{
    static QString folder;
    return folder;
}

QString libraryFile()
{
    return libraryFolder() + QStringLiteral("/info.dat");
}

QString targetFolder()
{
    return libraryFolder() + QStringLiteral("-target");
}

void selectEveryBook()
{
    const auto library = Library::open(libraryFile());
    if (ExportQueries::rowsOf(*library, 1).isEmpty())
        ExportQueries::add(*library, 1, QStringLiteral("book"), 0);
}

void BM_Export(benchmark::State &state)
{
    QDir().mkpath(targetFolder());
    CdExportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        selectEveryBook(); // the export used the rows up
        state.ResumeTiming();
        CdExport exporter({libraryFolder(), targetFolder(), 1, state.range(0) != 0});
        result = exporter.startExport();
        if (!result.completed()) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
    }
    state.counters["books"] = double(result.books);
    state.counters["pages"] = double(result.pages);
}

void BM_VacuumInto(benchmark::State &state)
{
    const QString copy = targetFolder() + QStringLiteral("/vacuum.dat");
    QDir().mkpath(targetFolder());
    const auto library = Library::open(libraryFile(), Library::OpenMode::ReadOnly);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        library->exec(QStringLiteral("VACUUM INTO ?"), {copy});
    }
    state.counters["MB"] = double(QFileInfo(copy).size()) / 1e6;
}

BENCHMARK(BM_VacuumInto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export)->ArgName("withIndex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_real[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }
    void printRatio(const char *label, const std::string &a, const std::string &b) const
    {
        const auto x = m_real.find(a);
        const auto y = m_real.find(b);
        if (x != m_real.end() && y != m_real.end())
            std::printf("%s: %.1f ms / %.1f ms = %.2f\n", label, x->second, y->second, x->second / y->second);
    }

private:
    std::map<std::string, double> m_real;
};

void prepare()
{
    const int pages = qEnvironmentVariableIsSet("GANJINE_EXPORT_PAGES")
        ? qEnvironmentVariableIntValue("GANJINE_EXPORT_PAGES")
        : 20000;
    libraryFolder() = qEnvironmentVariableIsSet("GANJINE_EXPORT_DIR")
        ? qEnvironmentVariable("GANJINE_EXPORT_DIR")
        : QStringLiteral("/tmp/ganjine-exportbench-%1").arg(pages);
    QDir().mkpath(libraryFolder());
    if (!QFileInfo::exists(libraryFile())) {
        QElapsedTimer clock;
        clock.start();
        {
            const auto library = Library::create(libraryFile() + QStringLiteral(".new"));
            SearchPageGenerator::generate(*library, pages);
            LibraryTransaction filling(*library);
            for (int top = 1; top <= 5; ++top)
                SubjectQueries::insert(*library, MediaKind::Books, {top, 0, QStringLiteral("موضوع %1").arg(top)});
            for (int subject = 6; subject <= 55; ++subject)
                SubjectQueries::insert(*library, MediaKind::Books,
                                       {subject, subject % 5 + 1, QStringLiteral("شاخه %1").arg(subject)});
            QSqlQuery books = library->query(QStringLiteral("select distinct book_id from book_index order by 1"));
            QList<qint64> ids;
            while (books.next())
                ids << books.value(0).toLongLong();
            for (const qint64 id : ids) {
                BookRecord book;
                book.id = id;
                book.title = QStringLiteral("کتاب %1").arg(id);
                book.author = QStringLiteral("نویسنده %1").arg(id % 300);
                BookQueries::insert(*library, book);
                BookQueries::file(*library, id, 6 + id % 50);
            }
            filling.commit();
        }
        QFile::rename(libraryFile() + QStringLiteral(".new"), libraryFile());
        std::printf("library of %d pages generated in %.1f s\n", pages, clock.elapsed() / 1000.0);
    }
    std::printf("library: %s, %.1f MB\n", qPrintable(libraryFile()), QFileInfo(libraryFile()).size() / 1e6);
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
    reporter.printRatio("export / VACUUM INTO", "BM_Export/withIndex:0/real_time", "BM_VacuumInto/real_time");
    reporter.printRatio("export with its index / VACUUM INTO", "BM_Export/withIndex:1/real_time",
                        "BM_VacuumInto/real_time");
    benchmark::Shutdown();
    return 0;
}
