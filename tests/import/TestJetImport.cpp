/*
 * Tests the JetImport class in-process against real Jet 3 and Jet 4 files. It covers recognition
 * of Jet headers, the message Library gives when opened on one, and a value-by-value comparison
 * with mdb-export. It also covers copying the media beside the database, cancelling from the
 * progress callback, refusing an occupied target, and reading a read-only source. Byte patches put
 * Persian text into the fetched files without changing their length. oldLibrary builds
 * old/info.dat from a fetched file. init and cleanup give each test function a fresh temporary
 * folder, made writable again before removal.
 */
#include <atomic>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "import/DebianJetFiles.h"
#include "import/JetImport.h"
#include "import/MdbExport.h"
#include "store/JetFileDetector.h"
#include "store/Library.h"
#include "store/LibraryError.h"

namespace {

// One stretch of the old file's bytes replaced by as many others: the row keeps its layout,
// so a real Jet file gains text that no tool here could write into it.
struct BytePatch
{
    // Must be found in the file and be exactly as long as the replacement, or writePatched
    // refuses.
    QByteArray from;
    QByteArray to;
};
using BytePatches = QList<BytePatch>;

QByteArray utf16(const QString &text)
{
    // The raw UTF-16 code units in the machine's byte order, two bytes for each QChar.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Jet 4's compressed form: after FF FE, one byte a character while the text is Latin, a zero
// byte switching to two-byte characters and back.
QByteArray compressedUtf16(const QByteArray &latin, const QString &persian, const QByteArray &tail)
{
    return QByteArray("\xff\xfe", 2) + latin + QByteArray(1, '\0') + utf16(persian) + QByteArray(1, '\0') + tail;
}

// Sixty-six characters, 132 bytes as UTF-16. The patch finds the comment by these bytes in the
// real file.
const QString monitorComment = QStringLiteral("Example Circuit Added For Monitor Example To Potential New Clients");
const QString monitorMail = QStringLiteral("nobody@sunnyline.co.za");
// Twenty-four characters, the 48 bytes of UTF-16 counted in the comment below.
const QString library = QStringLiteral("کتابخانهٔ دیجیتال گنجینه");
// 2 + 8 + 1 + 48 + 1 + 72 bytes: the 132 of the 66 characters it replaces.
const QByteArray commentTail = QByteArray(" 1403").leftJustified(72, '.');
// Twenty-two characters, as the address it replaces.
const QString persianMail = QStringLiteral("نشانی کتابخانه‌ی کهن").leftJustified(22, QChar(0x0640));
// Nineteen bytes of Windows-1256, as the name it replaces.
const QByteArray cp1256Name("\x90\xe4\xcc\xed\xe4\xe5\x9d\x20\x98\xca\xc7\xc8\xe5\xc7\xed\x20\x98\xe5\xe4");
// The text the import must give for cp1256Name. It is checked through persianValues.
const QString cp1256NameText = QStringLiteral("گنجينه\u200c کتابهاي کهن");

QString fetched(const QString &which, QString *why)
{
    // Any name other than "monitor" gives the Jet 3 file.
    return which == u"monitor" ? DebianJetFiles::monitor(why) : DebianJetFiles::testOdbc(why);
}

// Reads the whole source and replaces every occurrence of each patch in turn. A patch whose
// lengths differ, or whose bytes are absent, makes the copy fail instead of passing unpatched.
// With no patches it is a plain copy.
bool writePatched(const QString &source, const QString &target, const BytePatches &patches)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    for (const BytePatch &patch : patches) {
        if (patch.from.size() != patch.to.size() || !bytes.contains(patch.from))
            return false;
        bytes.replace(patch.from, patch.to);
    }
    QFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A QVERIFY failing here returns only from this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry below dir with its bytes' hash and time of change: what "not touched" means.
QStringList snapshot(const QString &dir)
{
    QStringList entries;
    QDirIterator walk(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        QByteArray hash;
        QFile file(path);
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        // One line per entry: relative path, SHA-256 hex (empty for folders or unreadable files),
        // change time in milliseconds, and permission bits. Sorting makes the list independent of
        // walk order.
        entries.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(QDir(dir).relativeFilePath(path), QString::fromLatin1(hash))
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(int(info.permissions())));
    }
    entries.sort();
    return entries;
}

QStringList tablesOf(const Library &library)
{
    QStringList tables;
    // Every table except SQLite's own, which it names with the "sqlite" prefix.
    QSqlQuery query = library.query(
        QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
    while (query.next())
        tables.append(query.value(0).toString());
    return tables;
}

QString declaredType(const Library &library, const QString &table, const QString &column)
{
    QSqlQuery query =
        library.query(QStringLiteral("select type from pragma_table_info(?) where name = ?"), {table, column});
    return query.next() ? query.value(0).toString() : QString();
}

QString quoted(const QString &name)
{
    // An SQL identifier in double quotes with inner quotes doubled: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

class TestJetImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tellsJetFilesByTheirHeader_data();
    void tellsJetFilesByTheirHeader();
    void openingAJetLibrarySaysSoInPersianAndNamesTheImport();

    void everyValueEqualsMdbExport_data();
    void everyValueEqualsMdbExport();
    void theLibraryGetsTheWholeSchemaAndTheFilesBesideTheOldDatabase();
    void aStoppedImportLeavesNoLibrary_data();
    void aStoppedImportLeavesNoLibrary();
    void aTargetInUseIsRefusedAndLeftAsItWas_data();
    void aTargetInUseIsRefusedAndLeftAsItWas();
    void aReadOnlySourceIsOnlyRead();

private:
    // The old library: the Jet file as its info.dat, with media, blank page and skin beside it.
    QString oldLibrary(const QString &which, const BytePatches &patches = {});

    // Replaced in init before each test function, and reset in cleanup after the permissions are
    // restored.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestJetImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestJetImport::cleanup()
{
    // A read-only fixture must be writable again to be removed.
    QDirIterator walk(m_dir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        QFile::setPermissions(walk.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

// Unlike the other test file's helper, this one gives the path of info.dat itself. It is empty
// when the file cannot be fetched or a patch does not apply.
QString TestJetImport::oldLibrary(const QString &which, const BytePatches &patches)
{
    QString why;
    const QString source = fetched(which, &why);
    if (source.isEmpty())
        return {};
    const QString dir = m_dir->filePath(QStringLiteral("old"));
    QDir().mkpath(dir);
    if (!writePatched(source, dir + QStringLiteral("/info.dat"), patches))
        return {};
    return dir + QStringLiteral("/info.dat");
}

void TestJetImport::tellsJetFilesByTheirHeader_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("jet");
    // Every Jet row starts with these four bytes and an engine name. The three Jet rows differ
    // only in the name and the version byte after it.
    const QByteArray page("\x00\x01\x00\x00", 4);
    QTest::newRow("Jet 3") << page + QByteArray("Standard Jet DB\0\0\0\0\0", 20) << true;
    QTest::newRow("Jet 4") << page + QByteArray("Standard Jet DB\0\x01\0\0\0", 20) << true;
    QTest::newRow("ACE") << page + QByteArray("Standard ACE DB\0\x02\0\0\0", 20) << true;
    QTest::newRow("SQLite") << QByteArray("SQLite format 3\0", 16) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // Too few bytes to hold the whole header.
    QTest::newRow("header cut short") << page + QByteArray("Standard Je") << false;
    QTest::newRow("other engine name") << page + QByteArray("Standard XYZ DB\0", 16) << false;
}

void TestJetImport::tellsJetFilesByTheirHeader()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, jet);
    const QString path = m_dir->filePath(QStringLiteral("info.dat"));
    // Jet rows get 200 more zero bytes. The others are written as they are, so the empty-file row
    // really is empty.
    writeFile(path, start + QByteArray(jet ? 200 : 0, '\0'));
    QCOMPARE(JetFileDetector::isJetDatabase(path), jet);
}

void TestJetImport::openingAJetLibrarySaysSoInPersianAndNamesTheImport()
{
    const QString dir = m_dir->filePath(QStringLiteral("old library"));
    const QString path = dir + QStringLiteral("/info.dat");
    // A Jet 4 header followed by zeros, in a folder whose name has a space.
    writeFile(path, QByteArray("\x00\x01\x00\x00Standard Jet DB\0\x01", 21) + QByteArray(4096, '\0'));
    QString message;
    try {
        // Expected to throw. If it does not, message stays empty and the checks below fail.
        Library::open(path, Library::OpenMode::ReadOnly);
    } catch (const LibraryError &failure) {
        message = failure.message();
    }
    QVERIFY2(message.contains(QStringLiteral("Jet (Access)")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("کتابخانه")), qPrintable(message));
    // The command is ready to be typed, the spaced folder name quoted.
    QVERIFY2(message.contains(QStringLiteral("ganjine import-mdb '%1' --to '%2-ganjine'").arg(path, dir)),
             qPrintable(message));
}

void TestJetImport::everyValueEqualsMdbExport_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<BytePatches>("patches");
    QTest::addColumn<QStringList>("typedColumns");  // table.column:TYPE
    QTest::addColumn<QStringList>("persianValues"); // table.column:row:text

    // The declared SQLite types that some imported columns must get.
    const QStringList monitorTypes{
        QStringLiteral("Monitor_Authenticate.ID:INTEGER"), QStringLiteral("Monitor_Authenticate.LineSpeed:INTEGER"),
        QStringLiteral("Monitor_Authenticate.LastVisit:DATETIME"), QStringLiteral("Monitor_Authenticate.Comment:TEXT")};
    const QStringList odbcTypes{QStringLiteral("FPdev.id:INTEGER"), QStringLiteral("FPdev.UserName:TEXT")};
    QTest::newRow("Monitor.mdb, Jet 4") << QStringLiteral("monitor") << BytePatches{} << monitorTypes << QStringList{};
    QTest::newRow("testodbc.mdb, Jet 3") << QStringLiteral("testodbc") << BytePatches{} << odbcTypes << QStringList{};
    // Two patches in one file: the comment becomes compressed Jet 4 text, and the address becomes
    // plain UTF-16 of the same length.
    QTest::newRow("Jet 4 with Persian, compressed and plain UTF-16")
        << QStringLiteral("monitor")
        << BytePatches{{utf16(monitorComment), compressedUtf16("Ganjine ", library, commentTail)},
                       {utf16(monitorMail), utf16(persianMail)}}
        << monitorTypes
        << QStringList{QStringLiteral("Monitor_Authenticate.Comment:0:Ganjine ") + library
                           + QString::fromLatin1(commentTail),
                       QStringLiteral("Monitor_Authenticate.EMail_Address:0:") + persianMail};
    QTest::newRow("Jet 3 with Persian in Windows-1256")
        << QStringLiteral("testodbc") << BytePatches{{QByteArray("Michael Van Canneyt"), cp1256Name}} << odbcTypes
        << QStringList{QStringLiteral("FPdev.UserName:0:") + cp1256NameText};
}

void TestJetImport::everyValueEqualsMdbExport()
{
    QFETCH(QString, which);
    QFETCH(BytePatches, patches);
    QFETCH(QStringList, typedColumns);
    QFETCH(QStringList, persianValues);
    QString why;
    if (fetched(which, &why).isEmpty())
        QSKIP(qPrintable(why));
    const QString source = oldLibrary(which, patches);
    // Failing here, after a successful fetch, means a patch's bytes were not in the file.
    QVERIFY(!source.isEmpty());

    const QString target = m_dir->filePath(QStringLiteral("new"));
    const JetImportResult result = JetImport({source, target}).run();
    QVERIFY2(result.outcome == JetImportResult::Outcome::Completed, qPrintable(result.error));
    const auto imported = Library::open(target + QStringLiteral("/info.dat"), Library::OpenMode::ReadOnly);

    // mdb-export decodes with the code page the import used: the one mdbtools was told.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sets the same value this test program sees, or an empty one when it is unset, for
    // mdb-export's environment.
    environment.insert(QStringLiteral("MDB_JET3_CHARSET"), qEnvironmentVariable("MDB_JET3_CHARSET"));
    QString error;
    const QStringList jetTables = MdbExport::tables(source, environment, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!jetTables.isEmpty());
    // A fresh in-memory library holds only the program's own tables. Removing them from the
    // imported list leaves the Jet tables, which must equal mdb-tables' list as sets.
    QStringList programTables = tablesOf(*Library::createInMemory());
    QStringList importedTables = tablesOf(*imported);
    for (const QString &table : programTables)
        QVERIFY2(importedTables.removeOne(table), qPrintable(table));
    QCOMPARE(QSet<QString>(importedTables.begin(), importedTables.end()),
             QSet<QString>(jetTables.begin(), jetTables.end()));

    qint64 values = 0;
    for (const QString &table : jetTables) {
        const MdbExport expected = MdbExport::table(source, table, environment);
        QVERIFY2(expected.error.isEmpty(), qPrintable(expected.error));
        QStringList columns;
        for (const QString &column : expected.header)
            columns.append(quoted(column));
        QSqlQuery rows =
            imported->query(QStringLiteral("select %1 from %2 order by rowid").arg(columns.join(u','), quoted(table)));
        for (const QStringList &expectedRow : expected.rows) {
            QVERIFY2(rows.next(), qPrintable(table));
            QCOMPARE(expectedRow.size(), expected.header.size());
            for (int i = 0; i < expectedRow.size(); ++i) {
                const QVariant value = rows.value(i);
                const QString &want = expectedRow.at(i);
                const QString where = table + u'.' + expected.header.at(i) + QStringLiteral(": ") + value.toString()
                    + QStringLiteral(" against ") + want;
                // Four comparisons: the NULL marker accepts SQL NULL or empty text, doubles
                // compare fuzzily, blobs compare as hex without regard to case, and anything else
                // must be the same text.
                if (want == MdbExport::null)
                    QVERIFY2(value.isNull() || value.toString().isEmpty(), qPrintable(where));
                else if (value.typeId() == QMetaType::Double)
                    QVERIFY2(qFuzzyCompare(value.toDouble(), want.toDouble()), qPrintable(where));
                else if (value.typeId() == QMetaType::QByteArray)
                    QVERIFY2(value.toByteArray().toHex().toUpper() == want.toLatin1().toUpper(), qPrintable(where));
                else
                    QVERIFY2(value.toString() == want, qPrintable(where));
                ++values;
            }
        }
        // Failing here means the import produced more rows than mdb-export printed.
        QVERIFY2(!rows.next(), qPrintable(table + QStringLiteral(" has more rows than mdb-export prints")));
    }
    // Keeps the test from passing when every table is empty.
    QVERIFY(values > 0);

    for (const QString &typed : typedColumns) {
        // "FPdev.id:INTEGER" splits into the table, the column and the type.
        const QStringList parts = typed.split(QRegularExpression(QStringLiteral("[.:]")));
        QCOMPARE(declaredType(*imported, parts[0], parts[1]), parts[2]);
    }
    for (const QString &persian : persianValues) {
        // Form table.column:row:text, for example "FPdev.UserName:0:…". The text is joined again
        // from the third part on, so a colon inside it survives, and the row number becomes the
        // query offset.
        const QStringList parts = persian.split(u':');
        const QStringList place = parts[0].split(u'.');
        QSqlQuery query = imported->query(
            QStringLiteral("select %1 from %2 order by rowid limit 1 offset ?").arg(quoted(place[1]), quoted(place[0])),
            {parts[1].toInt()});
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), parts.mid(2).join(u':'));
    }
}

void TestJetImport::theLibraryGetsTheWholeSchemaAndTheFilesBesideTheOldDatabase()
{
    QString why;
    if (DebianJetFiles::monitor(&why).isEmpty())
        QSKIP(qPrintable(why));
    const QString source = oldLibrary(QStringLiteral("monitor"));
    const QString old = QFileInfo(source).absolutePath();
    writeFile(old + QStringLiteral("/Film/3/7.avi"), QByteArray("RIFF film"));
    writeFile(old + QStringLiteral("/Photo/2/5.jpg"), QByteArray("\xff\xd8 photo"));
    writeFile(old + QStringLiteral("/Sound/4/9.mp3"), QByteArray("ID3 sound"));
    writeFile(old + QStringLiteral("/blank.html"), QByteArray("<html></html>"));
    writeFile(old + QStringLiteral("/theme/mainForm.ini"), QByteArray("[mainForm]\n"));
    // Five library files, plus notes.txt, which is not one of them.
    writeFile(old + QStringLiteral("/notes.txt"), QByteArray("not part of the library"));
    const QString target = m_dir->filePath(QStringLiteral("new"));
    QDir().mkpath(target); // an empty folder given way to

    const JetImportResult result = JetImport({source, target}).run();
    QVERIFY2(result.outcome == JetImportResult::Outcome::Completed, qPrintable(result.error));
    // Five, because notes.txt is not copied.
    QCOMPARE(result.filesCopied, 5);
    for (const QString &file :
         {QStringLiteral("Film/3/7.avi"), QStringLiteral("Photo/2/5.jpg"), QStringLiteral("Sound/4/9.mp3"),
          QStringLiteral("blank.html"), QStringLiteral("theme/mainForm.ini")}) {
        QFile copied(target + u'/' + file);
        QFile original(old + u'/' + file);
        QVERIFY2(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly), qPrintable(file));
        QCOMPARE(copied.readAll(), original.readAll());
    }
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/notes.txt")));
    // No journal is left beside the new database.
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/info.dat-journal")));

    const auto imported = Library::open(target + QStringLiteral("/info.dat"), Library::OpenMode::ReadOnly);
    const QStringList tables = tablesOf(*imported);
    for (const QString &table : tablesOf(*Library::createInMemory()))
        QVERIFY2(tables.contains(table), qPrintable(table));
    QCOMPARE(result.tables.size(), 1);
    QCOMPARE(result.tables.first().name, QStringLiteral("Monitor_Authenticate"));
    QVERIFY(!result.tables.first().known);
    QCOMPARE(result.rows, 1);
}

void TestJetImport::aStoppedImportLeavesNoLibrary_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::newRow("while copying the files") << int(JetImportProgress::Stage::CopyingFiles);
    QTest::newRow("while importing the rows") << int(JetImportProgress::Stage::ImportingRows);
}

void TestJetImport::aStoppedImportLeavesNoLibrary()
{
    QFETCH(int, stopAt);
    QString why;
    if (DebianJetFiles::monitor(&why).isEmpty())
        QSKIP(qPrintable(why));
    const QString source = oldLibrary(QStringLiteral("monitor"));
    const QString old = QFileInfo(source).absolutePath();
    // Three small photos, so there is a copy stage for the first row to stop in.
    for (int i = 1; i <= 3; ++i)
        writeFile(old + QStringLiteral("/Photo/1/%1.jpg").arg(i), QByteArray(100, char(i)));
    const QStringList oldBefore = snapshot(old);
    const QString target = m_dir->filePath(QStringLiteral("new"));
    // The folder's entries before the run, hidden ones included, so a leftover working folder
    // would show.
    const QStringList beside = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // Passed to run and set from the callback at the first report of the chosen stage, which then
    // ends the import as Cancelled.
    std::atomic_bool stop = false;
    int reports = 0;
    const JetImportResult result = JetImport({source, target})
                                       .run(
                                           [&](const JetImportProgress &progress) {
                                               ++reports;
                                               // The stage is compared as an int because the data
                                               // column is an int.
                                               if (int(progress.stage) == stopAt)
                                                   stop = true;
                                           },
                                           &stop);
    QVERIFY(reports > 0);
    QVERIFY(result.outcome == JetImportResult::Outcome::Cancelled);
    QVERIFY(!QFileInfo::exists(target));
    // Nor the hidden folder it was being made in.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), beside);
    // The source folder must be exactly as it was, down to times and permissions.
    QCOMPARE(snapshot(old), oldBefore);
}

void TestJetImport::aTargetInUseIsRefusedAndLeftAsItWas_data()
{
    QTest::addColumn<QString>("occupant"); // a file below the target, or the target itself when empty
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder with a library") << QStringLiteral("info.dat") << QStringLiteral("not an empty folder");
    QTest::newRow("a folder with a hidden file") << QStringLiteral(".keep") << QStringLiteral("not an empty folder");
    // An empty occupant puts a plain file at the target path itself.
    QTest::newRow("a file") << QString() << QStringLiteral("not an empty folder");
}

void TestJetImport::aTargetInUseIsRefusedAndLeftAsItWas()
{
    QFETCH(QString, occupant);
    QFETCH(QString, said);
    QString why;
    if (DebianJetFiles::monitor(&why).isEmpty())
        QSKIP(qPrintable(why));
    const QString source = oldLibrary(QStringLiteral("monitor"));
    const QString target = m_dir->filePath(QStringLiteral("new"));
    // writeFile makes the parent folders first, so the target becomes a folder holding the
    // occupant.
    writeFile(occupant.isEmpty() ? target : target + u'/' + occupant, QByteArray("already here"));
    // A snapshot of the whole test folder, the old library and occupant included, that must not
    // change.
    const QStringList before = snapshot(m_dir->path());

    const JetImportResult result = JetImport({source, target}).run();
    QVERIFY(result.outcome == JetImportResult::Outcome::Failed);
    QVERIFY2(result.error.contains(said), qPrintable(result.error));
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestJetImport::aReadOnlySourceIsOnlyRead()
{
    QString why;
    if (DebianJetFiles::testOdbc(&why).isEmpty())
        QSKIP(qPrintable(why));
    const QString source = oldLibrary(QStringLiteral("testodbc"));
    const QString old = QFileInfo(source).absolutePath();
    writeFile(old + QStringLiteral("/Sound/1/2.ogg"), QByteArray("OggS"));
    writeFile(old + QStringLiteral("/blank.html"), QByteArray("<html></html>"));
    // As on a disc: nothing below the old library may be written.
    QDirIterator walk(old, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries;
    while (walk.hasNext())
        entries.append(walk.next());
    // The old folder itself is added after its contents.
    entries.append(old);
    for (const QString &entry : entries) {
        const bool dir = QFileInfo(entry).isDir();
        // Read for everyone and no write bits. Folders also get execute, so they can still be
        // entered.
        QVERIFY(QFile::setPermissions(
            entry,
            QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                | (dir ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFileDevice::Permissions())));
    }
    const QStringList before = snapshot(old);

    const QString target = m_dir->filePath(QStringLiteral("new"));
    const JetImportResult result = JetImport({source, target}).run();
    QVERIFY2(result.outcome == JetImportResult::Outcome::Completed, qPrintable(result.error));
    // The Jet 3 file holds 8 rows, and the two files made above are the 2 copied.
    QCOMPARE(result.rows, 8);
    QCOMPARE(result.filesCopied, 2);
    QCOMPARE(snapshot(old), before);
    // The copies are the new library's own, to be changed.
    QVERIFY(Library::open(target + QStringLiteral("/info.dat"))->canWrite());
}

QTEST_GUILESS_MAIN(TestJetImport)
#include "TestJetImport.moc"
