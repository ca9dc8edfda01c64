#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "logic/SearchPager.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "support/ProgramRun.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

using Run = ProgramRun;

QString line(int number, const QString &title, const QString &openId, const QString &rowKey)
{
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

private:
    Run run(const QStringList &arguments, const QString &workingDirectory = {}) const;

    QTemporaryDir m_dir;
    QTemporaryDir m_empty;
};

void TestSearchCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_empty.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    TinyLibrary library(m_dir.path());
    library.book(1, u"گلستان"_s).book(2, u"بوستان"_s);
    // Seventeen pages of book 1 with "باب" in their text; page 18 of book 2 has it at both ends.
    for (int id = 1; id <= 17; ++id)
        library.page(id, 1, u"باب %1"_s.arg(id), u"<p>متن باب %1</p>"_s.arg(id), id);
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

    const QStringList library{u"--library"_s, m_dir.path()};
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
    QTest::newRow("a page past the end") << QStringList{u"search"_s, u"--page"_s, u"9"_s, u"باب"_s} + library << false
                                         << u"total: 18\n"_s;
    QString exactPage = u"total: 17\n"_s;
    for (int n = 1; n <= 15; ++n)
        exactPage += line(n, u"باب %1"_s.arg(n), u"1"_s, QString::number(n));
    QTest::newRow("exact mode: not at the ends of the column")
        << QStringList{u"search"_s, u"--exact"_s, u"--only"_s, u"second"_s, u"باب"_s} + library << false << exactPage;
    QTest::newRow("titles only") << QStringList{u"search"_s, u"--only"_s, u"first"_s, u"پایان"_s} + library << false
                                 << u"total: 1\n"_s + u"1  . سطر\\nدوم\\tو\\x1bپایان \\\\ \\u2028\t2\t18\n"_s;
    QTest::newRow("photos: the file name as row key")
        << QStringList{u"search"_s, u"--kind"_s, u"Photo"_s, u"گل"_s} + library << false
        << u"total: 2\n"_s + line(1, u"لاله"_s, u"701"_s, u"30/701.jpg"_s)
            + line(2, u"گل سرخ"_s, u"702"_s, u"31/702.png"_s);
    QTest::newRow("photo descriptions only")
        << QStringList{u"search"_s, u"--kind"_s, u"Photo"_s, u"--only"_s, u"second"_s, u"گل"_s} + library << false
        << u"total: 1\n"_s + line(1, u"لاله"_s, u"701"_s, u"30/701.jpg"_s);
    QTest::newRow("kind in any letter case") << QStringList{u"search"_s, u"--kind"_s, u"sound"_s, u"ردیف"_s} + library
                                             << false << u"total: 1\n"_s + line(1, u"ردیف"_s, u"501"_s, u"501"_s);
    QTest::newRow("a phrase that contains SQL")
        << QStringList{u"search"_s, u"'; DROP TABLE book_index; --"_s} + library << false << u"total: 0\n"_s;
    QTest::newRow("the credit keyword") << QStringList{u"search"_s, SearchPager::kCreditKeyword} + library << false
                                        << u"total: 0\n"_s + SearchPager::creditText() + u"\t-1\t\n"_s;
}

void TestSearchCommands::search()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inLibraryFolder);
    QFETCH(QString, expected);

    const Run result = run(arguments, inLibraryFolder ? m_dir.path() : QString());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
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
    QTest::newRow("unknown option") << QStringList{u"search"_s, u"--fast"_s, u"x"_s} + library
                                    << u"ganjine: Unknown option 'fast'."_s;
    QTest::newRow("option without its value")
        << QStringList{u"search"_s, u"x"_s, u"--kind"_s} << u"ganjine: Missing value after '--kind'."_s;
    QTest::newRow("index takes no search options")
        << QStringList{u"index"_s, u"--exact"_s} + library << u"ganjine: index takes no --exact"_s;
    QTest::newRow("library folder missing")
        << QStringList{u"search"_s, u"x"_s, u"--library"_s, m_dir.filePath(u"nowhere"_s)}
        << u"ganjine: cannot enter the library folder"_s;
    QTest::newRow("search: folder without a library")
        << QStringList{u"search"_s, u"x"_s, u"--library"_s, m_empty.path()} << u"info.dat"_s;
    QTest::newRow("index: folder without a library")
        << QStringList{u"index"_s, u"--library"_s, m_empty.path()} << u"ganjine: no library here"_s;
}

void TestSearchCommands::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Run result = run(arguments);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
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
        for (int id = 1; id <= 300; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), u"<p>واژه‌ی شماره %1 در متن</p>"_s.arg(id), id);
        library.item(MediaKind::Film, 601, u"کوه"_s, 21, u".avi"_s, u"برف"_s);
    }
    const QString indexFile = dir.filePath(u"info.search"_s);
    const QStringList index{u"index"_s, u"--library"_s, dir.path()};
    const QStringList search{u"search"_s, u"--only"_s, u"second"_s, u"شماره"_s, u"--library"_s, dir.path()};
    const Run scanned = run(search);
    QCOMPARE(scanned.exitCode, 0);
    QVERIFY(scanned.out.startsWith(u"total: 300\n"_s));
    // Searching does not build the index.
    QVERIFY(!QFileInfo::exists(indexFile));

    const Run built = run(index);
    QCOMPARE(built.status, QProcess::NormalExit);
    QCOMPARE(built.exitCode, 0);
    QCOMPARE(built.out, u"search index ready: %1 (301 rows)\n"_s.arg(QDir::toNativeSeparators(indexFile)));
    QVERIFY(QFileInfo(indexFile).size() > 0);
    // Not a terminal: the bar is written as lines, the last one full.
    const QStringList progress = built.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!progress.isEmpty(), qPrintable(built.err));
    QVERIFY2(progress.size() <= 11, qPrintable(built.err));
    for (const QString &bar : progress)
        QVERIFY2(bar.startsWith(u"indexing ["_s), qPrintable(bar));
    QCOMPARE(progress.last(), u"indexing ["_s + QString(30, u'#') + u"] 100%  301/301 rows"_s);

    // The same answers through the index; a second build finds it current.
    QCOMPARE(run(search).out, scanned.out);
    const Run again = run(index);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, built.out);
}

QTEST_GUILESS_MAIN(TestSearchCommands)
#include "TestSearchCommands.moc"
