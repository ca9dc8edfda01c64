/*
 * Checks that LibraryFile reads and inspects a skin INI only when the path leads to a regular file
 * within the size limit for its kind. Each row from addRows names one kind of entry, which make
 * builds at mainForm.ini in a fresh temporary folder. readsOnlyRegularFiles calls read in a
 * bounded child process, then checks the child's exit code and any line it wrote to standard
 * error. inspectAgreesWithRead checks that inspect gives the same State for SkinIni, and for Media
 * too, except when the file is too large.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "store/LibraryFile.h"
#include "support/ChildRun.h"

using namespace Qt::StringLiterals;
using LibraryFile::Kind;
using LibraryFile::State;

namespace {

enum class Made { Regular, LinkToRegular, Fifo, LinkToDevZero, Folder, TooLarge, Missing, LinkToNothing };

// Makes what the row asks for at path, beside a small regular file "real.ini".
bool make(Made made, const QString &path, const QString &folder)
{
    // real.ini is written on every call, even for rows that never use it, so the relative link to
    // it resolves in the same folder as path.
    const QString real = folder + u"/real.ini"_s;
    QFile file(real);
    if (!file.open(QIODevice::WriteOnly) || file.write("[Image1]\nLeft=5\n") < 0)
        return false;
    file.close();
    switch (made) {
    case Made::Regular:
        return QFile::copy(real, path);
    case Made::LinkToRegular:
        return QFile::link(u"real.ini"_s, path);
    case Made::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Made::LinkToDevZero:
        return QFile::link(u"/dev/zero"_s, path);
    case Made::Folder:
        return QDir().mkdir(path);
    case Made::TooLarge: {
        QFile large(path);
        // One byte past the SkinIni limit is the smallest size that must be refused as TooLarge.
        return large.open(QIODevice::WriteOnly) && large.resize(LibraryFile::sizeLimit(Kind::SkinIni) + 1);
    }
    case Made::Missing:
        return true;
    case Made::LinkToNothing:
        // gone.ini is never created, so this link points nowhere, and the rows expect that to
        // count as Missing.
        return QFile::link(u"gone.ini"_s, path);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Made)
Q_DECLARE_METATYPE(LibraryFile::State)

class TestLibraryFile : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void inspectAgreesWithRead_data();
    void inspectAgreesWithRead();

private:
    void addRows();
};

void TestLibraryFile::addRows()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("reason"); // on standard error, after the file's name; empty: nothing said
    QTest::newRow("regular file") << Made::Regular << State::Readable << QString();
    QTest::newRow("link to a regular file") << Made::LinkToRegular << State::Readable << QString();
    QTest::newRow("FIFO") << Made::Fifo << State::NotRegular << u"a FIFO, not a regular file"_s;
    QTest::newRow("link to /dev/zero") << Made::LinkToDevZero << State::NotRegular
                                       << u"a character device, not a regular file"_s;
    QTest::newRow("folder") << Made::Folder << State::NotRegular << u"a folder, not a regular file"_s;
    // The reason is matched only as a fragment of the error line, since the full line carries
    // sizes besides these words.
    QTest::newRow("larger than an INI may be") << Made::TooLarge << State::TooLarge << u"bytes, more than the"_s;
    QTest::newRow("missing") << Made::Missing << State::Missing << QString();
    QTest::newRow("link to nothing") << Made::LinkToNothing << State::Missing << QString();
}

void TestLibraryFile::readsOnlyRegularFiles_data()
{
    addRows();
}

// Read in a child with its memory bounded: a FIFO that never opens or /dev/zero read whole would
// end the child by the alarm or the limit, not the test.
void TestLibraryFile::readsOnlyRegularFiles()
{
    QFETCH(Made, made);
    QFETCH(State, state);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"mainForm.ini"_s);
    QVERIFY(make(made, path, dir.path()));

    // The child's exit code is the verdict. 0 is a pass, 1 means a readable file gave other bytes,
    // and 2 means a refused file still returned bytes.
    const ChildRun run = runInChild(
        [&] {
            const std::optional<QByteArray> bytes = LibraryFile::read(path, Kind::SkinIni);
            if (state == State::Readable)
                return bytes == QByteArray("[Image1]\nLeft=5\n") ? 0 : 1;
            return bytes ? 2 : 0;
        },
        512 * 1024 * 1024, 30);

    // Being ended by a signal means read hung on the FIFO or ran out of memory on /dev/zero
    // instead of refusing the file.
    QVERIFY2(run.exited, qPrintable(u"the child was ended by signal %1"_s.arg(run.signal)));
    QCOMPARE(run.exitCode, 0);
    if (reason.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
    } else {
        // One line naming the file and why.
        QCOMPARE(run.err.count('\n'), 1);
        // The line must start with the program's prefix, then the path as raw file-system bytes,
        // so a non-UTF-8 name would still compare.
        QVERIFY2(run.err.startsWith("ganjine: " + QFile::encodeName(path) + ": "), run.err.constData());
        QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
        QVERIFY2(run.err.contains("taken as missing"), run.err.constData());
    }
}

void TestLibraryFile::inspectAgreesWithRead_data()
{
    addRows();
}

void TestLibraryFile::inspectAgreesWithRead()
{
    QFETCH(Made, made);
    QFETCH(State, state);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"mainForm.ini"_s);
    QVERIFY(make(made, path, dir.path()));

    // Only the kind changes between these two calls, so the TooLarge row is the one case that
    // shows the size limit depends on the kind.
    QCOMPARE(LibraryFile::inspect(path, Kind::SkinIni).state, state);
    // The same file as a film is never too large: the limit is the kind's.
    const State asMedia = state == State::TooLarge ? State::Readable : state;
    QCOMPARE(LibraryFile::inspect(path, Kind::Media).state, asMedia);
}

// The tests use no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestLibraryFile)
#include "TestLibraryFile.moc"
