/*
 * Checks what the viewer does when it is started on a library whose info.dat carries a Jet header
 * instead of the program's own database. The one test builds such a file in a temporary directory
 * and runs the viewer there through runViewerInTest. It then checks that the menu never shows,
 * that the exit code is 1, and that exactly one failure message appears. That message must come
 * from JetFileDetector and name the database path as LibraryPaths resolves it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shell/FailureMessage.h"
#include "store/JetFileDetector.h"
#include "store/LibraryPaths.h"
#include "support/TestMain.h"
#include "support/ViewerRun.h"

// The viewer started on an old library, whose info.dat is a Jet database.
class TestJetLibraryInViewer : public QObject
{
    Q_OBJECT

private slots:
    void saysInPersianWhatTheLibraryIsAndHowToImportIt();
};

void TestJetLibraryInViewer::saysInPersianWhatTheLibraryIsAndHowToImportIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile jet(dir.filePath(QStringLiteral("info.dat")));
    QVERIFY(jet.open(QIODevice::WriteOnly));
    // A fixed 24-byte header followed by 4072 zero bytes makes a 4096-byte file that the viewer
    // must recognise as Jet and not reject as unreadable.
    jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\0\x01\0\0\0", 24) + QByteArray(4072, '\0'));
    jet.close();

    const ViewerRun run = runViewerInTest(dir.path(), [](ProgramWindow *) {});
    QVERIFY(!run.menuShown);
    QCOMPARE(run.exitCode, 1);
    // The expected path goes through LibraryPaths instead of dir.filePath, so the message has to
    // name the file as the viewer itself finds it.
    const QString expectedPath = LibraryPaths::databaseFile(LibraryPaths::appDirFrom(dir.path()));
    QCOMPARE(run.messages, QStringList{composeFailureMessage(JetFileDetector::message(expectedPath))});
    // The wording checks below hold even if composeFailureMessage changes: the text must name the
    // format and the import command, and must not use the generic wording for a file that is not a
    // database.
    QVERIFY(run.messages.first().contains(QStringLiteral("Jet (Access)")));
    QVERIFY(run.messages.first().contains(QStringLiteral("ganjine import-mdb ")));
    QVERIFY(!run.messages.first().contains(QStringLiteral("not a database")));
}

GANJINE_TEST_MAIN(TestJetLibraryInViewer)
#include "TestJetLibraryInViewer.moc"
