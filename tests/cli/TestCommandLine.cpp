#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "MediaKind.h"
#include "TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

const QString unit = QString(8, u' ');

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

} // namespace

// The built program run as the people who prepare libraries run it: no display, a library
// folder given or taken from the current directory, plain text out.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void subjects_data();
    void subjects();
    void booksInPersianOrder();
    void failures_data();
    void failures();

private:
    Run run(const QStringList &arguments, const QString &workingDirectory = {}) const;

    QTemporaryDir m_dir;
    QTemporaryDir m_empty;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_empty.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    TinyLibrary library(m_dir.path());
    // A with B and C below it, D below B, and E: the order a browser shows is A, B, D, C, E.
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 1, u"شعر"_s)
        .subject(MediaKind::Books, 3, 2, u"غزل"_s)
        .subject(MediaKind::Books, 4, 1, u"نثر"_s)
        .subject(MediaKind::Books, 5, 0, u"تاریخ"_s)
        .subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
        .subject(MediaKind::Photo, 31, 30, u"  گل‌ها"_s)
        .subject(MediaKind::Photo, 32, 0, u"معماری"_s);
    library.mixedLetterFormBooks();
}

Run TestCommandLine::run(const QStringList &arguments, const QString &workingDirectory) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Where libraries are prepared there is often no display at all.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory.isEmpty() ? QDir::tempPath() : workingDirectory);
    process.start(QStringLiteral(GANJINE_BINARY), arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCommandLine::subjects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inLibraryFolder");
    QTest::addColumn<QString>("expected");

    const QString books = u"ادبیات\t1\n"_s + unit + u"شعر\t2\n"_s + unit + unit + u"غزل\t3\n"_s + unit
        + u"نثر\t4\n"_s + u"تاریخ\t5\n"_s;
    QTest::newRow("book subjects, --library") << QStringList{u"subjects"_s, u"--library"_s, m_dir.path()}
                                              << false << books;
    QTest::newRow("book subjects, current directory") << QStringList{u"subjects"_s} << true << books;
    QTest::newRow("photo subjects")
        << QStringList{u"subjects"_s, u"--kind"_s, u"Photo"_s, u"--library"_s, m_dir.path()} << false
        << u"طبیعت\t30\n"_s + unit + u"گل‌ها\t31\n"_s + u"معماری\t32\n"_s;
    QTest::newRow("options first")
        << QStringList{u"--library"_s, m_dir.path(), u"--kind"_s, u"Photo"_s, u"subjects"_s} << false
        << u"طبیعت\t30\n"_s + unit + u"گل‌ها\t31\n"_s + u"معماری\t32\n"_s;
    QTest::newRow("kind without subjects: the no-result row")
        << QStringList{u"subjects"_s, u"--kind"_s, u"Sound"_s, u"--library"_s, m_dir.path()} << false
        << u"هيچ موردي يافت نشد\t-1\n"_s;
}

void TestCommandLine::subjects()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inLibraryFolder);
    QFETCH(QString, expected);

    const Run result = run(arguments, inLibraryFolder ? m_dir.path() : QString());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expected);
}

void TestCommandLine::booksInPersianOrder()
{
    const Run result = run({u"books"_s, u"--library"_s, m_dir.path()});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"بوستان\t2\n"
                         "دیوان حافظ\t5\n"
                         "كليله و دمنه\t3\n"
                         "کوه و کویر\t6\n"
                         "گلستان\t1\n"
                         "يزد در تاریخ\t4\n"
                         "یوسف و زلیخا\t7\n"_s);
}

void TestCommandLine::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown kind")
        << QStringList{u"subjects"_s, u"--kind"_s, u"Video"_s, u"--library"_s, m_dir.path()}
        << u"ganjine: unknown kind 'Video': use Film, Sound or Photo"_s;
    QTest::newRow("books are not a media kind")
        << QStringList{u"subjects"_s, u"--kind"_s, u"book"_s, u"--library"_s, m_dir.path()}
        << u"ganjine: unknown kind 'book'"_s;
    QTest::newRow("library folder missing")
        << QStringList{u"books"_s, u"--library"_s, m_dir.filePath(u"nowhere"_s)}
        << u"ganjine: cannot enter the library folder '%1'"_s.arg(m_dir.filePath(u"nowhere"_s));
    QTest::newRow("folder without a library") << QStringList{u"subjects"_s, u"--library"_s, m_empty.path()}
                                              << u"info.dat"_s;
    QTest::newRow("unknown command") << QStringList{u"subject"_s, u"--library"_s, m_dir.path()}
                                     << u"ganjine: unknown command 'subject'; see ganjine --help"_s;
}

void TestCommandLine::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Run result = run(arguments);
    QCOMPARE(result.status, QProcess::NormalExit);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    // A failed run leaves no library behind where there was none.
    QVERIFY(QDir(m_empty.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
