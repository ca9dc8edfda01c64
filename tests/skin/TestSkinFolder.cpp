/*
 * Checks SkinFolder::copyDir. Only the plain top-level files are copied; files of the same name in
 * the target are overwritten and its other files are left alone. A copy that fails throws a
 * LibraryError naming the source file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "skin/SkinFolder.h"
#include "store/LibraryError.h"

namespace {

// QVERIFY in a void helper returns only from the helper, so a failed open records a failure while
// the test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which no expected content below equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSkinFolder : public QObject
{
    Q_OBJECT

private slots:
    void copiesPlainFilesOnly();
    void failureNamesTheFile();
};

void TestSkinFolder::copiesPlainFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString to = dir.filePath(QStringLiteral("to"));
    QVERIFY(QDir().mkpath(from + QStringLiteral("/inner")));
    QVERIFY(QDir().mkpath(to));
    writeFile(from + QStringLiteral("/mainForm.ini"), "[mainForm]\nLeft=1\n");
    writeFile(from + QStringLiteral("/mainForm_Image1.jpg"), "picture");
    writeFile(from + QStringLiteral("/.hidden"), "secret");
    writeFile(from + QStringLiteral("/inner/deep.ini"), "deep");
    writeFile(to + QStringLiteral("/mainForm.ini"), "old");
    writeFile(to + QStringLiteral("/kept.ini"), "kept");

    SkinFolder::copyDir(from, to);

    QCOMPARE(readFile(to + QStringLiteral("/mainForm.ini")), QByteArray("[mainForm]\nLeft=1\n"));
    QCOMPARE(readFile(to + QStringLiteral("/mainForm_Image1.jpg")), QByteArray("picture"));
    QCOMPARE(readFile(to + QStringLiteral("/kept.ini")), QByteArray("kept"));
    // Hidden files and subfolders are passed over, so neither .hidden nor inner appears in the
    // target.
    QVERIFY(!QFile::exists(to + QStringLiteral("/.hidden")));
    QVERIFY(!QFile::exists(to + QStringLiteral("/inner")));
}

void TestSkinFolder::failureNamesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString to = dir.filePath(QStringLiteral("to"));
    QVERIFY(QDir().mkpath(from));
    // A folder in the way of the copy.
    QVERIFY(QDir().mkpath(to + QStringLiteral("/a.ini")));
    writeFile(from + QStringLiteral("/a.ini"), "a");
    try {
        // Writing a.ini into the target fails because a folder already has that name. The message
        // must hold the source path.
        SkinFolder::copyDir(from, to);
        QFAIL("no failure");
    } catch (const LibraryError &failure) {
        QVERIFY2(failure.message().contains(from + QStringLiteral("/a.ini")), qPrintable(failure.message()));
    }
}

QTEST_GUILESS_MAIN(TestSkinFolder)
#include "TestSkinFolder.moc"
