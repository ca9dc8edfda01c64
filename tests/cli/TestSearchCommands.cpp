/*
 * Runs the ganjine program as a child process with no display and checks what it writes to
 * standard output and standard error, its exit code, and the files it leaves behind.
 * `initTestCase` builds one small library in `m_dir`, which the `search` and `failures` rows
 * share; every other test builds its own library in a temporary folder. Each `_data` slot supplies
 * the rows for the slot of the same name. Some tests reach below the program: raw sqlite3 calls
 * hold a write lock or overwrite a page, setrlimit stands in for a full disk, SIGINT stands in for
 * Ctrl+C, and unshare mounts the library folder read-only.
 */
#include <csignal>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "logic/SearchPager.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "store/SearchIndexSchema.h"
#include "support/FileChecksum.h"
#include "support/ProgramRun.h"
#include "support/TableRows.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

using Run = ProgramRun;

// Builds one expected record: the number, its separator, the title, then the open id and the row
// key after tabs, and a line feed.
QString line(int number, const QString &title, const QString &openId, const QString &rowKey)
{
    // The separator depends on the record's place in a page of 15, not on how many digits the
    // number has: 3 and 16 (slot 1 of page 2) get "  . ", while 10 and 15 (15 % 15 == 0) get " .
    // ".
    return QString::number(number) + (number % 15 >= 1 && number % 15 <= 9 ? u"  . "_s : u" . "_s) + title + u'\t'
        + openId + u'\t' + rowKey + u'\n';
}

} // namespace

// `ganjine search` and `ganjine index`, run as the people who prepare libraries run them: no
// display, plain text out, one record a line.
class TestSearchCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void search_data();
    void search();
    void failures_data();
    void failures();
    void indexIsBuiltWithItsProgress();
    void searchLeavesTheIndexAsItWas();
    void indexFailuresInWords_data();
    void indexFailuresInWords();
    void ctrlCStopsTheBuildWithinAPage();
    void walLibraryOnReadOnlyMediaGetsAnIndex();
    void damagedIndexIsSaidAndTheScanAnswers_data();
    void damagedIndexIsSaidAndTheScanAnswers();

private:
    // Every run in this class goes through this, except those needing a file-size limit, SIGINT or
    // a mount namespace, which build their own QProcess or call runProgram.
    Run run(const QStringList &arguments, const QString &workingDirectory = {}) const;

    // Holds the shared library; rows with `inLibraryFolder` use this folder as their working
    // directory instead of passing --library.
    QTemporaryDir m_dir;
    // Stays empty for the whole test; `failures` checks this after every row, including the two
    // that point --library at it.
    QTemporaryDir m_empty;
};

void TestSearchCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_empty.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    // TinyLibrary writes info.dat into the folder; its scope ends with this function.
    TinyLibrary library(m_dir.path());
    library.book(1, u"گلستان"_s).book(2, u"بوستان"_s);
    // Seventeen pages of book 1 with "باب" in their text; page 18 of book 2 has it at both ends.
    for (int id = 1; id <= 17; ++id)
        library.page(id, 1, u"باب %1"_s.arg(id), u"<p>متن باب %1</p>"_s.arg(id), id);
    // Page 18's title holds a line feed, a tab, an escape, a backslash and U+2028, which the
    // expected output shows escaped. Its text has the phrase at both ends, so exact mode drops it
    // (17 hits instead of 18). Photo 701's description and photo 702's title both contain "گل".
    library.page(18, 2, u"سطر\nدوم\tو\x1bپایان \\ \u2028"_s, u"باب و باب"_s, 1)
        .item(MediaKind::Photo, 701, u"لاله"_s, 30, u".jpg"_s, u"گل سرخ"_s)
        .item(MediaKind::Photo, 702, u"گل سرخ"_s, 31, u".png"_s, u"باغ"_s)
        .item(MediaKind::Sound, 501, u"ردیف"_s, 20, u".mp3"_s, u"ساز"_s);
}

Run TestSearchCommands::run(const QStringList &arguments, const QString &workingDirectory) const
{
    return runWithoutDisplay(QStringLiteral(GANJINE_BINARY), arguments, workingDirectory);
}

void TestSearchCommands::search_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inLibraryFolder");
    QTest::addColumn<QString>("expected");

    // Appended after the command in most rows and put before it in one row, so option placement is
    // tested both ways.
    const QStringList library{u"--library"_s, m_dir.path()};
    // There are 18 hits in all, but page 1 lists only 15 records, all of book 1 (open id 1) with
    // the page id as row key.
    QString firstPage = u"total: 18\n"_s;
    for (int n = 1; n <= 15; ++n)
        firstPage += line(n, u"باب %1"_s.arg(n), u"1"_s, QString::number(n));
    QTest::newRow("books by default, both columns, page 1")
        << QStringList{u"search"_s, u"باب"_s} + library << false << firstPage;
    QTest::newRow("in the current directory") << QStringList{u"search"_s, u"باب"_s} << true << firstPage;
    QTest::newRow("options before the command")
        << library + QStringList{u"--kind"_s, u"book"_s, u"search"_s, u"باب"_s} << false << firstPage;
    // Control characters of a title are written out, so a record stays one line.
    QTest::newRow("page 2, the separator follows the slot")
        << QStringList{u"search"_s, u"--page"_s, u"2"_s, u"باب"_s} + library << false
        << u"total: 18\n"_s + u"16  . باب 16\t1\t16\n"_s + u"17  . باب 17\t1\t17\n"_s
            + u"18  . سطر\\nدوم\\tو\\x1bپایان \\\\ \\u2028\t2\t18\n"_s;
    // A page number past the last hit still prints the total, with no records after it.
    QTest::newRow("a page past the end") << QStringList{u"search"_s, u"--page"_s, u"9"_s, u"باب"_s} + library << false
                                         << u"total: 18\n"_s;
    // Seventeen hits: every page of book 1 has the phrase inside its text, while page 18 has it
    // only at the ends of the column.
    QString exactPage = u"total: 17\n"_s;
    for (int n = 1; n <= 15; ++n)
        exactPage += line(n, u"باب %1"_s.arg(n), u"1"_s, QString::number(n));
    QTest::newRow("exact mode: not at the ends of the column")
        << QStringList{u"search"_s, u"--exact"_s, u"--only"_s, u"second"_s, u"باب"_s} + library << false << exactPage;
    QTest::newRow("titles only") << QStringList{u"search"_s, u"--only"_s, u"first"_s, u"پایان"_s} + library << false
                                 << u"total: 1\n"_s + u"1  . سطر\\nدوم\\tو\\x1bپایان \\\\ \\u2028\t2\t18\n"_s;
    // For photos the row key is the folder number, a slash, the id and the extension; the sound
    // row below uses its bare id.
    QTest::newRow("photos: the file name as row key")
        << QStringList{u"search"_s, u"--kind"_s, u"Photo"_s, u"گل"_s} + library << false
        << u"total: 2\n"_s + line(1, u"لاله"_s, u"701"_s, u"30/701.jpg"_s)
            + line(2, u"گل سرخ"_s, u"702"_s, u"31/702.png"_s);
    QTest::newRow("photo descriptions only")
        << QStringList{u"search"_s, u"--kind"_s, u"Photo"_s, u"--only"_s, u"second"_s, u"گل"_s} + library << false
        << u"total: 1\n"_s + line(1, u"لاله"_s, u"701"_s, u"30/701.jpg"_s);
    QTest::newRow("kind in any letter case") << QStringList{u"search"_s, u"--kind"_s, u"sound"_s, u"ردیف"_s} + library
                                             << false << u"total: 1\n"_s + line(1, u"ردیف"_s, u"501"_s, u"501"_s);
    // The phrase is matched as text: the program exits 0 and prints only a zero total.
    QTest::newRow("a phrase that contains SQL")
        << QStringList{u"search"_s, u"'; DROP TABLE book_index; --"_s} + library << false << u"total: 0\n"_s;
    // The credit keyword adds one record after a zero total: the credit text, open id -1 and an
    // empty row key, with no number in front.
    QTest::newRow("the credit keyword") << QStringList{u"search"_s, SearchPager::kCreditKeyword} + library << false
                                        << u"total: 0\n"_s + SearchPager::creditText() + u"\t-1\t\n"_s;
}

void TestSearchCommands::search()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inLibraryFolder);
    QFETCH(QString, expected);

    // An empty working directory is passed for rows that name the library with --library.
    const Run result = run(arguments, inLibraryFolder ? m_dir.path() : QString());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    // Standard output is compared whole, so any extra line or change in spacing fails the row.
    QCOMPARE(result.out, expected);
}

void TestSearchCommands::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QStringList library{u"--library"_s, m_dir.path()};
    QTest::newRow("unknown kind") << QStringList{u"search"_s, u"--kind"_s, u"Video"_s, u"x"_s} + library
                                  << u"ganjine: unknown kind 'Video': use book, Sound, Film or Photo"_s;
    QTest::newRow("unknown column") << QStringList{u"search"_s, u"--only"_s, u"third"_s, u"x"_s} + library
                                    << u"ganjine: unknown column 'third' for --only: use first or second"_s;
    QTest::newRow("page 0") << QStringList{u"search"_s, u"--page"_s, u"0"_s, u"x"_s} + library
                            << u"ganjine: bad page '0': use a whole number from 1"_s;
    QTest::newRow("page not a number") << QStringList{u"search"_s, u"--page"_s, u"two"_s, u"x"_s} + library
                                       << u"ganjine: bad page 'two'"_s;
    QTest::newRow("no phrase") << QStringList{u"search"_s} + library << u"ganjine: search needs the phrase"_s;
    QTest::newRow("two phrases") << QStringList{u"search"_s, u"a"_s, u"b"_s} + library
                                 << u"ganjine: search takes one phrase"_s;
    // This and the next message come with capitals and a full stop, unlike the program's own
    // messages.
    QTest::newRow("unknown option") << QStringList{u"search"_s, u"--fast"_s, u"x"_s} + library
                                    << u"ganjine: Unknown option 'fast'."_s;
    QTest::newRow("option without its value")
        << QStringList{u"search"_s, u"x"_s, u"--kind"_s} << u"ganjine: Missing value after '--kind'."_s;
    QTest::newRow("index takes no search options")
        << QStringList{u"index"_s, u"--exact"_s} + library << u"ganjine: index takes no --exact"_s;
    QTest::newRow("library folder missing")
        << QStringList{u"search"_s, u"x"_s, u"--library"_s, m_dir.filePath(u"nowhere"_s)}
        << u"ganjine: cannot enter the library folder"_s;
    // Only the file name is checked here, because the rest of this message is not fixed by the
    // test.
    QTest::newRow("search: folder without a library")
        << QStringList{u"search"_s, u"x"_s, u"--library"_s, m_empty.path()} << u"info.dat"_s;
    QTest::newRow("index: folder without a library")
        << QStringList{u"index"_s, u"--library"_s, m_empty.path()} << u"ganjine: no library here"_s;
}

void TestSearchCommands::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // Run with no working directory, so each row reaches a library only through its own --library.
    const Run result = run(arguments);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    // The message only has to appear somewhere in standard error; nothing may appear on standard
    // output.
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QVERIFY(QDir(m_empty.path()).isEmpty());
}

void TestSearchCommands::indexIsBuiltWithItsProgress()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        library.book(1, u"کتاب"_s);
        // The 300 pages and the film make 301 indexed rows. The film's description does not
        // contain the search word, so the search finds 300.
        for (int id = 1; id <= 300; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), u"<p>واژه‌ی شماره %1 در متن</p>"_s.arg(id), id);
        library.item(MediaKind::Film, 601, u"کوه"_s, 21, u".avi"_s, u"برف"_s);
    }
    const QString indexFile = dir.filePath(u"info.search"_s);
    const QStringList index{u"index"_s, u"--library"_s, dir.path()};
    const QStringList search{u"search"_s, u"--only"_s, u"second"_s, u"شماره"_s, u"--library"_s, dir.path()};
    // This first search runs while no index exists, so its answer comes from scanning the library.
    const Run scanned = run(search);
    QCOMPARE(scanned.exitCode, 0);
    QVERIFY(scanned.out.startsWith(u"total: 300\n"_s));
    // Searching does not build the index.
    QVERIFY(!QFileInfo::exists(indexFile));

    const Run built = run(index);
    QCOMPARE(built.status, QProcess::NormalExit);
    QCOMPARE(built.exitCode, 0);
    // The path is printed with native separators, followed by the number of rows in the index.
    QCOMPARE(built.out, u"search index ready: %1 (301 rows)\n"_s.arg(QDir::toNativeSeparators(indexFile)));
    QVERIFY(QFileInfo(indexFile).size() > 0);
    // Not a terminal: the bar is written as lines, the last one full.
    const QStringList progress = built.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!progress.isEmpty(), qPrintable(built.err));
    // Off a terminal the bar writes a line at each tenth of the way, so at most 11 lines appear,
    // from 0% to 100%.
    QVERIFY2(progress.size() <= 11, qPrintable(built.err));
    for (const QString &bar : progress)
        QVERIFY2(bar.startsWith(u"indexing ["_s), qPrintable(bar));
    // A full bar is 30 '#' characters, with the count of rows after the percentage.
    QCOMPARE(progress.last(), u"indexing ["_s + QString(30, u'#') + u"] 100%  301/301 rows"_s);

    // The same answers through the index; a second build finds it current.
    QCOMPARE(run(search).out, scanned.out);
    // A second build must print the same line as the first.
    const Run again = run(index);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, built.out);
}

namespace {

// Lists every name, including hidden and system ones, sorted by name. Comparing the list to
// {"info.dat"} therefore shows that no index, journal, WAL or temporary file was left.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Pages of many different letters, whose index takes room.
void fillPages(TinyLibrary &library, int pages)
{
    library.book(1, u"کتاب"_s);
    const QString letters = u"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی"_s;
    // A fixed seed makes every run produce the same pages; the same constants appear in
    // `ctrlCStopsTheBuildWithinAPage`.
    quint32 seed = 7;
    for (int id = 1; id <= pages; ++id) {
        QString text;
        for (int i = 0; i < 600; ++i) {
            // This is a linear congruential step; the upper bits are used because the low bits of
            // such a generator repeat with short periods.
            seed = seed * 1103515245u + 12345u;
            text += letters.at(int((seed >> 16) % quint32(letters.size())));
        }
        library.page(id, 1, u"برگ %1"_s.arg(id), text, id);
    }
}

} // namespace

// A search only reads: the index file and its log stay byte for byte as they were.
void TestSearchCommands::searchLeavesTheIndexAsItWas()
{
    QTemporaryDir dir;
    {
        TinyLibrary library(dir.path());
        library.book(1, u"کتاب"_s).page(1, 1, u"یک"_s, u"باغ انار"_s, 1).page(2, 1, u"دو"_s, u"کوه"_s, 2);
    }
    QCOMPARE(run({u"index"_s, u"--library"_s, dir.path()}).exitCode, 0);
    const QString indexFile = dir.filePath(u"info.search"_s);
    // The WAL file's size is kept alongside the main file's checksum, because a write could land
    // in either one.
    const QByteArray before = fileChecksum(indexFile);
    const qint64 logBefore = QFileInfo(indexFile + u"-wal"_s).size();

    // Alone at the index, it answers from it and writes nothing there either.
    const Run alone = run({u"search"_s, u"انار"_s, u"--library"_s, dir.path()});
    QCOMPARE(alone.exitCode, 0);
    QVERIFY2(alone.out.startsWith(u"total: 1\n"_s), qPrintable(alone.out));
    QCOMPARE(fileChecksum(indexFile), before);
    QCOMPARE(QFileInfo(indexFile + u"-wal"_s).size(), logBefore);

    // Another program holds the index's write lock meanwhile: the search does not wait for it.
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(indexFile).constData(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's reserved lock: other connections can still read, but none can
    // write until the rollback.
    QCOMPARE(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Run searched = run({u"search"_s, u"انار"_s, u"--library"_s, dir.path()});
    // The lock is released only after the search has exited; the return codes of this cleanup are
    // not checked.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(searched.exitCode, 0);
    // An empty standard error shows the search neither waited on the lock nor warned about it.
    QCOMPARE(searched.err, QString());
    QVERIFY2(searched.out.startsWith(u"total: 1\n"_s), qPrintable(searched.out));
    QCOMPARE(fileChecksum(indexFile), before);
    QCOMPARE(QFileInfo(indexFile + u"-wal"_s).size(), logBefore);
}

void TestSearchCommands::indexFailuresInWords_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("folderShown");
    // In this row info.dat is 4096 bytes of 'x', with no SQLite header.
    QTest::newRow("not a library") << false << QString() << QString();
    QTest::newRow("full disk") << true << QString() << QString();
    // The folder's name reaches the terminal escaped: no line is split, no escape sequence runs.
    QTest::newRow("full disk, a newline and an escape in the folder's name")
        << true << u"a\nb\x1b[2J"_s << u"a\\nb\\x1b[2J"_s;
}

// Each failure says what is wrong in words, with no statement, and leaves nothing behind.
void TestSearchCommands::indexFailuresInWords()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, folderName);
    QFETCH(QString, folderShown);
    QTemporaryDir top;
    // The library goes in `top` itself unless the row names a subfolder, whose odd name must
    // appear escaped in the message.
    QString folder = top.path();
    if (!folderName.isEmpty()) {
        QVERIFY(QDir(top.path()).mkdir(folderName));
        folder = top.filePath(folderName);
    }
    const QDir dir(folder);
    QString expected;
    if (fullDisk) {
        TinyLibrary library(dir.path());
        fillPages(library, 400);
        // The expected path is the absolute folder, or `top` joined with the escaped name that the
        // row gives.
        const QString shown = folderName.isEmpty() ? dir.absolutePath() : top.filePath(folderShown);
        expected = u"ganjine: no room left on the disk for the search index: %1\n"_s.arg(shown);
    } else {
        QFile notLibrary(dir.filePath(u"info.dat"_s));
        QVERIFY(notLibrary.open(QIODevice::WriteOnly));
        notLibrary.write(QByteArray(4096, 'x'));
        expected = u"ganjine: info.dat is not a library database\n"_s;
    }
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    if (fullDisk) {
        // A disk with 64 KiB left, as a file-size limit of the index's process: writing past it
        // fails as a full disk does.
        process.setChildProcessModifier([] {
            // With SIGXFSZ ignored, a write past the limit fails with an error the program can
            // report, instead of the signal ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // A soft and hard limit of 65536 bytes on the size of any file the child writes.
            const rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QStringLiteral(GANJINE_BINARY), {u"index"_s, u"--library"_s, dir.path()});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    // Only the end is compared, because progress lines may come before the message.
    QVERIFY2(err.endsWith(expected), qPrintable(err));
    // The message must not include SQL statement text.
    QVERIFY2(!err.contains(u"INSERT"_s) && !err.contains(u"CREATE"_s) && !err.contains(u"SELECT"_s), qPrintable(err));
    // Only info.dat may remain: a failed build leaves no index, log or temporary file.
    QCOMPARE(entries(dir.path()), QStringList{u"info.dat"_s});
}

// Ctrl+C stops the build after the page at hand, not after the chunk of pages it reads at once
// (256), which takes seconds when the pages are long: what was indexed is kept and said, and the
// next run goes on to the end.
void TestSearchCommands::ctrlCStopsTheBuildWithinAPage()
{
    constexpr int kPages = 300;
    QTemporaryDir dir;
    {
        TinyLibrary library(dir.path());
        library.book(1, u"کتاب"_s);
        // The space is included among the letters so the generated text splits into words.
        const QString letters = u"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی "_s;
        quint32 seed = 11;
        QString block;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1103515245u + 12345u;
            block += letters.at(int((seed >> 16) % quint32(letters.size())));
        }
        for (int id = 1; id <= kPages; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), QString::number(id) + block.repeated(50), id);
    }
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(GANJINE_BINARY), {u"index"_s, u"--library"_s, dir.path()});
    QVERIFY(process.waitForStarted());
    // The build has begun once its new file is there.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList({u"info.search.new-*"_s}).isEmpty(), 60000);
    // SIGINT is sent to the process id directly, the same signal a terminal sends on Ctrl+C.
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The exit status is normal with code 130 (128 + SIGINT's 2): the program caught the signal
    // and exited by itself.
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(err.endsWith(u"ganjine: indexing stopped; what was indexed is kept for the next run\n"_s),
             qPrintable(err));

    // Reads the row count straight from the index's book table; a count of 0 or more shows the
    // kept file can still be read.
    const qint64 indexed = tableRows(dir.filePath(u"info.search"_s), SearchIndexSchema::rowsTable(SearchKind::Book));
    QVERIFY(indexed >= 0);
    // Fewer than 150 pages means the build stopped long before a whole chunk of 256 pages was
    // done.
    QVERIFY2(indexed < kPages / 2, qPrintable(u"%1 of %2 pages indexed after Ctrl+C"_s.arg(indexed).arg(kPages)));

    // The next run fills in the rest and reports all 300 rows; this library has no film, so pages
    // are the only rows.
    const Run again = run({u"index"_s, u"--library"_s, dir.path()});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out,
             u"search index ready: %1 (%2 rows)\n"_s.arg(QDir::toNativeSeparators(dir.filePath(u"info.search"_s)))
                 .arg(kPages));
}

// On media that cannot be written the index goes to the cache, built from the library as the
// program opens it, and the search then answers from it.
void TestSearchCommands::walLibraryOnReadOnlyMediaGetsAnIndex()
{
    // Probes whether `unshare -r -m` works here: -r maps the current user to root, and -m gives a
    // private mount namespace.
    if (QProcess::execute(u"unshare"_s, {u"-rm"_s, u"true"_s}) != 0)
        QSKIP("no user and mount namespaces here to make a read-only folder");
    QTemporaryDir dir;
    QTemporaryDir cache;
    {
        TinyLibrary library(dir.path());
        library.db().exec(u"pragma journal_mode=wal"_s);
        library.book(1, u"کتاب"_s).page(1, 1, u"یک"_s, u"باغ انار"_s, 1).page(2, 1, u"دو"_s, u"کوه"_s, 2);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(u"info.dat-wal"_s)));
    QProcessEnvironment environment = withoutDisplay();
    // Points the cache at a temporary folder, so the index built there can be found and checked.
    environment.insert(u"XDG_CACHE_HOME"_s, cache.path());
    const auto readOnly = [&](const QStringList &arguments) {
        // Inside the namespace the shell bind-mounts the folder onto itself and remounts it
        // read-only. `shift` drops the folder argument, so `exec "$@"` runs ganjine with the
        // remaining arguments. The mount goes away when the namespace ends.
        return runProgram(u"unshare"_s,
                          QStringList{u"-rm"_s, u"sh"_s, u"-c"_s,
                                      u"mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && "
                                      u"exec \"$@\""_s,
                                      u"sh"_s, dir.path(), QStringLiteral(GANJINE_BINARY)}
                              + arguments + QStringList{u"--library"_s, dir.path()},
                          QDir::tempPath(), environment);
    };
    const Run built = readOnly({u"index"_s});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    // The reported path must be under the cache folder, since the library folder cannot be
    // written.
    QVERIFY2(built.out.startsWith(u"search index ready: "_s + cache.path()), qPrintable(built.out));
    // Nothing, not even a -wal or -shm file, was created next to the library.
    QCOMPARE(entries(dir.path()), QStringList{u"info.dat"_s});
    // `mid(20)` skips "search index ready: ", which is 20 characters, and the section before " ("
    // is the path of the index.
    const QString indexFile = built.out.mid(20).section(u" ("_s, 0, 0);
    QVERIFY2(QFileInfo(indexFile).isFile(), qPrintable(indexFile));
    const QByteArray before = fileChecksum(indexFile);
    const Run searched = readOnly({u"search"_s, u"انار"_s});
    QCOMPARE(searched.exitCode, 0);
    QVERIFY2(searched.out.startsWith(u"total: 1\n"_s), qPrintable(searched.out));
    // A second build finds it true, as the search did.
    QCOMPARE(readOnly({u"index"_s}).out, built.out);
    // The index's checksum is unchanged after both the search and the second build.
    QCOMPARE(fileChecksum(indexFile), before);
}

namespace {

// Overwrites the page where the table's tree starts: reading the table then fails as damaged.
bool damageTable(const QString &indexFile, const char *table)
{
    // Returns false at any step that fails, so the caller's QVERIFY reports it.
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(indexFile).constData(), &db) != SQLITE_OK)
        return false;
    // Everything into the main file first, so the damage is what the next reader sees.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    qint64 root = 0, pageSize = 0;
    if (sqlite3_prepare_v2(
            db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?", -1,
            &statement, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            root = sqlite3_column_int64(statement, 0);
            pageSize = sqlite3_column_int64(statement, 1);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QFile file(indexFile);
    // Page numbers start at 1, so root page 5 with 4096-byte pages starts at byte 16384. A root
    // below 2 is refused, because page 1 holds the database header and schema, and 0 means no row
    // was found.
    if (root < 2 || pageSize <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek((root - 1) * pageSize))
        return false;
    // Fills the whole page with 0xa5 bytes; returns true only if every byte was written.
    return file.write(QByteArray(pageSize, '\xa5')) == pageSize;
}

} // namespace

void TestSearchCommands::damagedIndexIsSaidAndTheScanAnswers_data()
{
    QTest::addColumn<bool>("wholeFile");
    // The database stays valid, but one table of the index cannot be read.
    QTest::newRow("an index whose text table is damaged") << false;
    // The index file is replaced by 8192 bytes of 'x', which do not form an SQLite database.
    QTest::newRow("a file of no database at the index's place") << true;
}

// A search on an index that cannot be read says so in one line on standard error and answers
// by the scan, the same lines as without an index; the file is left as it was.
void TestSearchCommands::damagedIndexIsSaidAndTheScanAnswers()
{
    QFETCH(bool, wholeFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        library.book(1, u"کتاب"_s);
        for (int id = 1; id <= 20; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), u"<p>متن شمارهٔ %1</p>"_s.arg(id), id);
    }
    const QStringList search{u"search"_s, u"--only"_s, u"second"_s, u"شمارهٔ"_s, u"--library"_s, dir.path()};
    // The scan's answer, taken before any index exists, is the reference for both later searches.
    const Run scanned = run(search);
    QCOMPARE(scanned.exitCode, 0);
    QVERIFY2(scanned.out.startsWith(u"total: 20\n"_s), qPrintable(scanned.out));
    QCOMPARE(scanned.err, QString());

    QCOMPARE(run({u"index"_s, u"--library"_s, dir.path()}).exitCode, 0);
    const QString indexFile = dir.filePath(u"info.search"_s);
    const Run indexed = run(search);
    // With a good index the search answers with the same lines as the scan and says nothing on
    // standard error.
    QCOMPARE(indexed.out, scanned.out);
    QCOMPARE(indexed.err, QString());

    if (wholeFile) {
        // The WAL and shared-memory files are removed first, so no old log is replayed onto the
        // garbage file.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(indexFile + QLatin1String(suffix));
        QFile garbage(indexFile);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
    } else {
        // Damages the named table of the book index, leaving the database header intact.
        QVERIFY(damageTable(indexFile, "fts_book_index_second_data"));
    }
    const QByteArray before = fileChecksum(indexFile);
    const Run damaged = run(search);
    QCOMPARE(damaged.exitCode, 0);
    QCOMPARE(damaged.out, scanned.out);
    // Exactly one line on standard error, naming the index with native separators.
    QCOMPARE(damaged.err,
             u"ganjine: the search index is damaged or not ganjine's own; searching without it: %1\n"_s.arg(
                 QDir::toNativeSeparators(indexFile)));
    // The search neither rebuilds nor deletes the damaged file: it stays byte for byte as it was.
    QCOMPARE(fileChecksum(indexFile), before);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSearchCommands)
#include "TestSearchCommands.moc"
