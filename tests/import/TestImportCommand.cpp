/*
 * Runs the program's import-mdb command as a separate process against a downloaded Jet file, as a
 * user would. The tests check the per-table report and summary on stdout, the progress bar on
 * stderr, and that the check command's report is appended at the end. They also check that a
 * killed run leaves no target and can be run again, and that wrong arguments exit with 1 and a
 * message. init gives each test function a fresh temporary folder. The tests that need the Jet
 * file skip with DebianJetFiles' reason when it cannot be fetched.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "import/DebianJetFiles.h"
#include "support/ProgramRun.h"

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first so nested paths such as Photo/1/1.jpg can be written. A
    // failing QVERIFY here returns only from this helper, and the calling test goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// `ganjine import-mdb` as the people who prepare libraries run it.
class TestImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void importsWithItsProgressAndTheCheckOfTheNewLibrary();
    void aKilledImportLeavesNoLibraryAndCanBeRunAgain();
    void mistakesAreNamed_data();
    void mistakesAreNamed();

private:
    // The old library below the test's folder: Monitor.mdb as its info.dat.
    QString oldLibrary();

    // Replaced in init before each test function, which deletes the previous folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestImportCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestImportCommand::oldLibrary()
{
    QString why;
    const QString monitor = DebianJetFiles::monitor(&why);
    // Empty when the Jet file is unavailable. Callers ask DebianJetFiles first and skip, so this
    // case is not reached in a test.
    if (monitor.isEmpty())
        return {};
    const QString dir = m_dir->filePath(QStringLiteral("old"));
    QDir().mkpath(dir);
    // The Jet file is placed under the library file name info.dat.
    QFile::copy(monitor, dir + QStringLiteral("/info.dat"));
    return dir;
}

void TestImportCommand::importsWithItsProgressAndTheCheckOfTheNewLibrary()
{
    QString why;
    if (DebianJetFiles::monitor(&why).isEmpty())
        QSKIP(qPrintable(why));
    // The library also gets two files beside info.dat. The summary below counts them as its 2
    // files.
    const QString old = oldLibrary();
    writeFile(old + QStringLiteral("/blank.html"), QByteArray("<html></html>"));
    writeFile(old + QStringLiteral("/Photo/1/1.jpg"), QByteArray("not really a picture"));

    // Both paths relative to where the command is started.
    const ProgramRun imported = runWithoutDisplay(
        QStringLiteral(GANJINE_BINARY),
        {QStringLiteral("import-mdb"), QStringLiteral("old/info.dat"), QStringLiteral("--to"), QStringLiteral("new")},
        m_dir->path());
    // On failure the message shown is the command's stderr.
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // One tab-separated line per table comes first: the name, its row count and what was done with
    // it.
    QVERIFY2(imported.out.startsWith(QStringLiteral("Monitor_Authenticate\t1 rows\tkept as it is\n")),
             qPrintable(imported.out));
    QVERIFY2(imported.out.contains(QStringLiteral("imported into %1: 1 tables, 1 rows, 2 files\n")
                                       .arg(m_dir->filePath(QStringLiteral("new")))),
             qPrintable(imported.out));
    // Off a terminal the bar is a line at every tenth; its last line is the whole.
    QVERIFY2(imported.err.contains(QStringLiteral("importing rows [##############################] 100%  1/1")),
             qPrintable(imported.err));

    // The report at the end is check's own, of the new library.
    const ProgramRun checked = runWithoutDisplay(
        QStringLiteral(GANJINE_BINARY),
        {QStringLiteral("check"), QStringLiteral("--library"), m_dir->filePath(QStringLiteral("new"))});
    QCOMPARE(checked.exitCode, 0);
    const QString summary =
        QStringLiteral("imported into %1: 1 tables, 1 rows, 2 files\n").arg(m_dir->filePath(QStringLiteral("new")));
    // The text after the summary line must equal check's stdout exactly. The index of the summary
    // plus its length gives the start of that tail.
    QCOMPARE(imported.out.mid(imported.out.indexOf(summary) + summary.size()), checked.out);
    // A schema with all its tables and no rows of its own: sound.
    QVERIFY2(imported.err.contains(QStringLiteral("ganjine check: no problems found in %1/info.dat")
                                       .arg(m_dir->filePath(QStringLiteral("new")))),
             qPrintable(imported.err));
}

void TestImportCommand::aKilledImportLeavesNoLibraryAndCanBeRunAgain()
{
    QString why;
    if (DebianJetFiles::monitor(&why).isEmpty())
        QSKIP(qPrintable(why));
    const QString old = oldLibrary();
    // Enough files that the copy is still under way when the first tenth is reported.
    for (int i = 0; i < 3000; ++i)
        writeFile(old + QStringLiteral("/Photo/%1/%2.jpg").arg(i / 100).arg(i), QByteArray(2048, char(i)));
    const QString target = m_dir->filePath(QStringLiteral("new"));

    QProcess import;
    import.setProcessEnvironment(withoutDisplay());
    import.start(QStringLiteral(GANJINE_BINARY),
                 {QStringLiteral("import-mdb"), old + QStringLiteral("/info.dat"), QStringLiteral("--to"), target});
    QVERIFY(import.waitForStarted());
    QByteArray progress;
    // Polls for up to sixty seconds. Each read is appended, so a phrase split across two reads is
    // still found.
    QTRY_VERIFY_WITH_TIMEOUT((progress += import.readAllStandardError()).contains("copying files"), 60000);
    // The process must still be running, or the kill would test nothing.
    QCOMPARE(import.state(), QProcess::Running);
    import.kill();
    QVERIFY(import.waitForFinished());
    // A kill ends the process abruptly with no chance to clean up, yet no target may exist
    // afterwards.
    QCOMPARE(import.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFileInfo::exists(target));

    const ProgramRun again = runWithoutDisplay(
        QStringLiteral(GANJINE_BINARY),
        {QStringLiteral("import-mdb"), old + QStringLiteral("/info.dat"), QStringLiteral("--to"), target});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QVERIFY(QFileInfo(target + QStringLiteral("/info.dat")).isFile());
    // 2999.jpg is the last file made, in folder 29, so the second run copied all of them.
    QVERIFY(QFileInfo(target + QStringLiteral("/Photo/29/2999.jpg")).isFile());
}

void TestImportCommand::mistakesAreNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // Each row gives the arguments after import-mdb and a text that stderr must contain.
    QTest::newRow("no --to") << QStringList{QStringLiteral("old.mdb")} << QStringLiteral("import-mdb needs --to");
    QTest::newRow("no old file") << QStringList{QStringLiteral("--to"), QStringLiteral("new")}
                                 << QStringLiteral("OLD_INFO_DAT");
    QTest::newRow("old file missing") << QStringList{QStringLiteral("gone.mdb"), QStringLiteral("--to"),
                                                     QStringLiteral("new")}
                                      << QStringLiteral("Could not find file");
    QTest::newRow("not a Jet file") << QStringList{QStringLiteral("plain.dat"), QStringLiteral("--to"),
                                                   QStringLiteral("new")}
                                    << QStringLiteral("is not a Jet (Access) database");
}

void TestImportCommand::mistakesAreNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // Written for every row though only the last one names it. Its bytes are an SQLite header, so
    // it exists but is not Jet.
    writeFile(m_dir->filePath(QStringLiteral("plain.dat")), QByteArray("SQLite format 3\0", 16));
    const ProgramRun run = runWithoutDisplay(QStringLiteral(GANJINE_BINARY),
                                             QStringList{QStringLiteral("import-mdb")} + arguments, m_dir->path());
    // Every mistake exits with 1 and leaves no "new" folder behind.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("new"))));
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "TestImportCommand.moc"
