/*
 * Runs `ganjine export` as a child process against a small library that init builds fresh in a
 * temporary directory for each test. The process starts in that directory, so relative --library
 * and --to values resolve there. init fills the library through TinyLibrary and records CD
 * selections through ExportQueries; cleanup deletes the whole directory. The tests check the
 * summary line, the progress and warning text, and the written export. For failures they check
 * that the library file is unchanged and that nothing was exported.
 */
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "support/FileChecksum.h"
#include "support/ProgramRun.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

// `ganjine export`, run as the people who prepare libraries run it: no display, progress and
// warnings on standard error, one summary line on standard output.
class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheCds();
    void exportsIntoAFolderGivenFromWhereItStarted();
    void quietPrintsNothing();
    void failures_data();
    void failures();

private:
    ProgramRun run(const QStringList &arguments) const
    {
        // The third argument is the directory the process starts in, which makes "library" and
        // "out" valid relative paths.
        return runWithoutDisplay(QStringLiteral(GANJINE_BINARY), arguments, m_dir->path());
    }
    QString libraryFolder() const { return m_dir->filePath(u"library"_s); }

    // Held by pointer so each test gets a new directory; resetting it in cleanup removes that
    // directory with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Two books, a photo with its file and one without; CD 1 selects the books and both photos,
// CD 2 one photo.
void TestExportCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(u"library"_s));
    QVERIFY(QDir(m_dir->path()).mkpath(u"out"_s));
    // Only photo 7's file is written, so exporting CD 1 must pass over photo 8's missing file.
    TinyLibrary library(libraryFolder());
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .book(1, u"گلستان"_s)
        .book(2, u"بوستان"_s)
        .file(1, 1)
        .page(10, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1)
        .subject(MediaKind::Photo, 30, 0, u"گل"_s)
        .item(MediaKind::Photo, 7, u"لاله"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 8, u"نرگس"_s, 30, u".jpg"_s)
        .writeFile(u"Photo/30/7.jpg"_s, "seven");
    // CD 1 gets three rows (books, photos 7 and 8) and CD 2 gets one (photo 7), which is what
    // listsTheCds expects.
    ExportQueries::add(library.db(), 1, u"book"_s, 0);
    ExportQueries::add(library.db(), 1, u"Photo"_s, 7);
    ExportQueries::add(library.db(), 1, u"Photo"_s, 8);
    ExportQueries::add(library.db(), 2, u"Photo"_s, 7);
}

void TestExportCommand::cleanup()
{
    m_dir.reset();
}

void TestExportCommand::listsTheCds()
{
    const ProgramRun listed = run({u"export"_s, u"--list"_s, u"--library"_s, libraryFolder()});
    QCOMPARE(listed.exitCode, 0);
    // Each line is a CD id, a tab and its row count.
    QCOMPARE(listed.out, u"1\t3\n2\t1\n"_s);
    QCOMPARE(listed.err, QString());
}

void TestExportCommand::exportsIntoAFolderGivenFromWhereItStarted()
{
    const ProgramRun exported =
        run({u"export"_s, u"--cd"_s, u"1"_s, u"--to"_s, u"out"_s, u"--library"_s, u"library"_s});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QCOMPARE(exported.out,
             u"CD 1 exported to %1: 2 books, 1 pages, 2 media items, 2 subjects, 1 files, search index\n"_s.arg(
                 QDir(m_dir->filePath(u"out"_s)).absolutePath()));
    // Off a terminal the bars are lines; the missing file is named (a backslash printed as two).
    QVERIFY2(exported.err.contains(u"exporting [##############################] 100%  4/4 rows\n"_s),
             qPrintable(exported.err));
    QVERIFY2(exported.err.contains(u"indexing ["_s), qPrintable(exported.err));
    QVERIFY2(exported.err.contains(u"ganjine: warning: file not found, passed over: Photo\\\\30\\\\8.jpg\n"_s),
             qPrintable(exported.err));

    const auto target = Library::open(m_dir->filePath(u"out/Data/info.dat"_s), Library::OpenMode::ReadOnly);
    // The export is a library of its own, so it is opened read-only and its books are counted.
    QSqlQuery books = target->query(u"select count(*) from book_info"_s);
    QVERIFY(books.next());
    QCOMPARE(books.value(0).toInt(), 2);
    QVERIFY(QFileInfo(m_dir->filePath(u"out/Data/Photo/30/7.jpg"_s)).isFile());
    QVERIFY(QFileInfo(m_dir->filePath(u"out/Data/info.search"_s)).isFile());

    const ProgramRun listed = run({u"export"_s, u"--list"_s, u"--library"_s, libraryFolder()});
    // After CD 1 is exported, only CD 2 is still listed.
    QCOMPARE(listed.out, u"2\t1\n"_s);
}

void TestExportCommand::quietPrintsNothing()
{
    // --quiet silences both streams, and --no-index leaves out info.search, as the last check
    // confirms.
    const ProgramRun exported = run({u"export"_s, u"--cd"_s, u"1"_s, u"--to"_s, m_dir->filePath(u"out"_s),
                                     u"--library"_s, libraryFolder(), u"--quiet"_s, u"--no-index"_s});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, QString());
    QCOMPARE(exported.err, QString());
    QVERIFY(QFileInfo(m_dir->filePath(u"out/Data/info.dat"_s)).isFile());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"out/Data/info.search"_s)));
}

void TestExportCommand::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // failures() prepends "export" and adds --library unless the row gives its own.
    QTest::newRow("no --cd") << QStringList{u"--to"_s, u"out"_s} << u"export needs --cd and --to"_s;
    QTest::newRow("no --to") << QStringList{u"--cd"_s, u"1"_s} << u"export needs --cd and --to"_s;
    QTest::newRow("a CD id that is no number")
        << QStringList{u"--cd"_s, u"one"_s, u"--to"_s, u"out"_s} << u"bad CD id 'one': use a whole number"_s;
    QTest::newRow("a folder that is not there")
        << QStringList{u"--cd"_s, u"1"_s, u"--to"_s, u"nowhere"_s} << u"nowhere: make it first"_s;
    // No rows were ever added for CD 9.
    QTest::newRow("a CD without rows") << QStringList{u"--cd"_s, u"9"_s, u"--to"_s, u"out"_s}
                                       << u"export failed, nothing was written into"_s;
    QTest::newRow("--list with --cd") << QStringList{u"--list"_s, u"--cd"_s, u"1"_s} << u"--list goes alone"_s;
    // The out folder exists but holds no library.
    QTest::newRow("a folder without a library")
        << QStringList{u"--cd"_s, u"1"_s, u"--to"_s, u"out"_s, u"--library"_s, u"out"_s} << u"no library here"_s;
}

void TestExportCommand::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString libraryFile = libraryFolder() + u"/info.dat"_s;
    // The library's checksum is taken before the run, so any write by a failed export shows up.
    const QByteArray before = fileChecksum(libraryFile);
    QStringList given{u"export"_s};
    given << arguments;
    if (!arguments.contains(u"--library"_s))
        given << u"--library"_s << u"library"_s;

    const ProgramRun failed = run(given);
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.out, QString());
    QVERIFY2(failed.err.startsWith(u"ganjine: "_s) && failed.err.contains(message), qPrintable(failed.err));
    QCOMPARE(fileChecksum(libraryFile), before);
    // A failed export must leave no info.dat in the target folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"out/Data/info.dat"_s)));
}

QTEST_GUILESS_MAIN(TestExportCommand)
#include "TestExportCommand.moc"
