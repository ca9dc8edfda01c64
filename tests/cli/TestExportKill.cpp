#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/BookQueries.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryTransaction.h"
#include "support/FileChecksum.h"
#include "support/ProgramRun.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kBooks = 300;
constexpr int kPagesPerBook = 10;

qint64 count(const Library &library, const QString &table)
{
    QSqlQuery query = library.query(u"select count(*) from "_s + table);
    return query.next() ? query.value(0).toLongLong() : -1;
}

} // namespace

// `ganjine export` killed at random points: the target never holds a half-written database
// (no info.dat, or a whole one), and the library stays byte for byte as it was unless the
// export completed.
class TestExportKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtRandomPoints();

private:
    QTemporaryDir m_dir;
    QString m_pristine;
};

void TestExportKill::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    const QString folder = m_dir.filePath(u"pristine"_s);
    QVERIFY(QDir().mkpath(folder));
    TinyLibrary library(folder);
    {
        LibraryTransaction filling(library.db());
        const QString paragraph = u"<p>%1</p>"_s.arg(u"کتاب خوب یار مهربان است. "_s.repeated(40));
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s);
        for (int book = 1; book <= kBooks; ++book) {
            library.book(book, u"کتاب %1"_s.arg(book)).file(book, 1);
            for (int page = 1; page <= kPagesPerBook; ++page)
                library.page(book * 100 + page, book, u"باب %1"_s.arg(page), paragraph.repeated(3), page);
        }
        ExportQueries::add(library.db(), 1, u"book"_s, 0);
        filling.commit();
    }
    m_pristine = library.db().path();
}

void TestExportKill::killedAtRandomPoints()
{
    int killedMidway = 0;
    for (int round = 0; round < 6; ++round) {
        const QString libraryFolder = m_dir.filePath(u"library%1"_s.arg(round));
        const QString target = m_dir.filePath(u"target%1"_s.arg(round));
        QVERIFY(QDir().mkpath(libraryFolder) && QDir().mkpath(target));
        const QString libraryFile = libraryFolder + u"/info.dat"_s;
        QVERIFY(QFile::copy(m_pristine, libraryFile));
        const QByteArray before = fileChecksum(libraryFile);

        // Off a terminal the export writes a progress line every tenth of the way, for the
        // rows and then for the index: the kill comes after a random one of them.
        const int linesBeforeKill = QRandomGenerator::global()->bounded(1, 20);
        QProcess process;
        process.setProcessEnvironment(withoutDisplay());
        process.setProgram(QStringLiteral(GANJINE_BINARY));
        process.setArguments({u"export"_s, u"--cd"_s, u"1"_s, u"--to"_s, target, u"--library"_s, libraryFolder});
        QByteArray progress;
        connect(&process, &QProcess::readyReadStandardError, &process,
                [&] { progress += process.readAllStandardError(); });
        process.start();
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(progress.count('\n') >= linesBeforeKill || process.state() == QProcess::NotRunning,
                                 120000);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        const bool completed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!completed)
            ++killedMidway;

        const QString exported = target + u"/Data/info.dat"_s;
        QVERIFY2(!completed || QFileInfo::exists(exported), qPrintable(process.readAllStandardError()));
        if (QFileInfo::exists(exported)) {
            const auto database = Library::open(exported, Library::OpenMode::ReadOnly);
            QSqlQuery check = database->query(u"pragma integrity_check"_s);
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), u"ok"_s);
            QCOMPARE(count(*database, u"book_info"_s), kBooks);
            QCOMPARE(count(*database, u"book_index"_s), kBooks * kPagesPerBook);
        }
        if (!QFileInfo::exists(exported)) {
            QCOMPARE(fileChecksum(libraryFile), before);
            QVERIFY(!QFileInfo::exists(libraryFile + u"-journal"_s));
        } else if (fileChecksum(libraryFile) != before) {
            // Once the database is in place the export has completed; a kill may then come
            // after the CD's rows were removed, and that is the library's only change.
            const auto library = Library::open(libraryFile, Library::OpenMode::ReadOnly);
            QVERIFY(ExportQueries::rowsOf(*library, 1).isEmpty());
            QCOMPARE(count(*library, u"book_index"_s), kBooks * kPagesPerBook);
        }
    }
    qInfo("%d of 6 exports killed before they completed", killedMidway);
    QVERIFY2(killedMidway > 0, "every export finished before it was killed: the library is too small");

    // What a killed export left behind goes with the next one.
    const QString libraryFolder = m_dir.filePath(u"library0"_s);
    {
        const auto library = Library::open(libraryFolder + u"/info.dat"_s);
        if (ExportQueries::rowsOf(*library, 1).isEmpty())
            ExportQueries::add(*library, 1, u"book"_s, 0); // round 0 completed and used them up
    }
    const QString target = m_dir.filePath(u"target0"_s);
    const ProgramRun finished = runWithoutDisplay(
        QStringLiteral(GANJINE_BINARY),
        {u"export"_s, u"--cd"_s, u"1"_s, u"--to"_s, target, u"--library"_s, libraryFolder, u"--quiet"_s});
    QVERIFY2(finished.exitCode == 0, qPrintable(finished.err));
    QVERIFY(QDir(target + u"/Data"_s).entryList({u"*.partial"_s}, QDir::Files | QDir::Hidden).isEmpty());
    const auto database = Library::open(target + u"/Data/info.dat"_s, Library::OpenMode::ReadOnly);
    QCOMPARE(count(*database, u"book_index"_s), kBooks * kPagesPerBook);
}

QTEST_GUILESS_MAIN(TestExportKill)
#include "TestExportKill.moc"
