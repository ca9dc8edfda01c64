#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "support/NonUtf8Folder.h"

using namespace Qt::StringLiterals;

namespace {

// A library whose file says WAL journal mode, with everything copied into the file itself
// (as a library is when it is burnt to a disc): no "-wal" or "-shm" file beside it.
void makeWalLibrary(const QString &path)
{
    auto library = Library::create(path);
    library->query(u"pragma journal_mode=wal"_s);
    library->exec(u"insert into Tree (id, parent_id, title) values (1, 0, 'تاریخ')"_s);
}

QString firstTitle(const Library &library)
{
    QSqlQuery rows = library.query(u"select title from Tree order by id"_s);
    return rows.next() ? rows.value(0).toString() : QString();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool makeReadOnly(const QString &folder, const QString &file)
{
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    return !QFileInfo(file).isWritable() && !QFileInfo(folder).isWritable();
}

void makeWritable(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// Libraries on odd media and in odd folders open the way they open anywhere else.
class TestLibraryOpen : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyWalLibraryWritesNothing_data();
    void readOnlyWalLibraryWritesNothing();
    void readOnlyFolderWithWalLibrary();
    void readOnlyOpenSeesChangesStillInTheWal();
    void nonUtf8FolderRoundTrip();
    void nonUtf8CurrentFolder();
};

void TestLibraryOpen::readOnlyWalLibraryWritesNothing_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain folder") << u"cd"_s;
    // The immutable open names the file as a URI: these characters must not end or escape it.
    QTest::newRow("folder with URI characters") << u"cd ?#%20 دیسک"_s;
}

void TestLibraryOpen::readOnlyWalLibraryWritesNothing()
{
    // Root writes through any permission, so the read-only mode is forced here: it is the
    // same open a library on read-only media gets.
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString folder = dir.filePath(folderName);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/info.dat"_s;
    makeWalLibrary(path);
    QCOMPARE(filesIn(folder), QStringList{u"info.dat"_s});

    auto library = Library::open(path, Library::OpenMode::ReadOnly);

    QVERIFY(library->isReadOnly());
    QCOMPARE(firstTitle(*library), u"تاریخ"_s);
    QVERIFY_THROWS_EXCEPTION(LibraryError,
                             library->exec(u"insert into Tree (id, parent_id, title) values (2, 0, 'x')"_s));
    // Neither a journal nor the shared-memory file a WAL library otherwise needs.
    QCOMPARE(filesIn(folder), QStringList{u"info.dat"_s});
}

void TestLibraryOpen::readOnlyFolderWithWalLibrary()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"cd"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/info.dat"_s;
    makeWalLibrary(path);
    if (!makeReadOnly(folder, path)) {
        makeWritable(folder);
        QSKIP("this user writes read-only files anyway (running as root); "
              "readOnlyWalLibraryWritesNothing covers the same open with the mode forced");
    }
    std::unique_ptr<Library> library;
    try {
        library = Library::open(path);
    } catch (const LibraryError &failure) {
        makeWritable(folder);
        QFAIL(qPrintable(failure.message()));
    }
    QVERIFY(library->isReadOnly());
    QCOMPARE(firstTitle(*library), u"تاریخ"_s);
    library.reset();
    makeWritable(folder);
}

void TestLibraryOpen::readOnlyOpenSeesChangesStillInTheWal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"info.dat"_s);
    makeWalLibrary(path);
    // A writer still open keeps its last change in the "-wal" file, not yet in the file itself.
    auto writer = Library::open(path);
    writer->exec(u"update Tree set title = 'جغرافیا' where id = 1"_s);
    QVERIFY(QFileInfo(path + u"-wal"_s).size() > 0);

    auto reader = Library::open(path, Library::OpenMode::ReadOnly);

    QCOMPARE(firstTitle(*reader), u"جغرافیا"_s);
}

void TestLibraryOpen::nonUtf8FolderRoundTrip()
{
    QTemporaryDir dir;
    const QByteArray folder = makeNonUtf8Folder(dir.path());
    QVERIFY(!folder.isEmpty());
    // Through Qt's text the name comes back as other bytes: the folder is not found.
    QVERIFY(!QFileInfo(QFile::decodeName(folder)).exists());

    const QString named = LibraryPaths::fromNative(folder);
    QVERIFY(!named.isEmpty());
    QVERIFY(QFileInfo(named).isDir());
    for (const QChar c : named)
        QVERIFY2(c.unicode() < 128, qPrintable(named));
    QCOMPARE(LibraryPaths::fromNative(folder), named);
    Library::create(named + u"/info.dat"_s)->exec(u"insert into Tree (id, parent_id, title) values (1, 0, 'تاریخ')"_s);

    // The file is where the bytes name it.
    struct stat onDisk = {};
    QCOMPARE(::stat((folder + "/info.dat").constData(), &onDisk), 0);
    QCOMPARE(firstTitle(*Library::open(LibraryPaths::databaseFile(LibraryPaths::appDirFrom(named)))), u"تاریخ"_s);

    // A file named through its folder's bytes.
    QCOMPARE(LibraryPaths::fromNative(folder + "/info.dat"), named + u"/info.dat"_s);
    // A name that is text already stays itself.
    QCOMPARE(LibraryPaths::fromNative(QFile::encodeName(dir.path())), dir.path());
    removeNonUtf8Folder(folder);
}

void TestLibraryOpen::nonUtf8CurrentFolder()
{
    QTemporaryDir dir;
    const QByteArray folder = makeNonUtf8Folder(dir.path());
    QVERIFY(!folder.isEmpty());
    Library::create(LibraryPaths::fromNative(folder) + u"/info.dat"_s)
        ->exec(u"insert into Tree (id, parent_id, title) values (1, 0, 'تاریخ')"_s);
    const QString before = QDir::currentPath();

    QVERIFY(LibraryPaths::enterFolder(folder));
    const QString current = LibraryPaths::currentDir();
    std::unique_ptr<Library> library;
    QString failure;
    try {
        library = Library::open(LibraryPaths::databaseFile(LibraryPaths::appDirFrom(current)));
    } catch (const LibraryError &error) {
        failure = error.message();
    }
    QDir::setCurrent(before);

    QVERIFY2(library, qPrintable(failure));
    QCOMPARE(firstTitle(*library), u"تاریخ"_s);
    QVERIFY(!LibraryPaths::enterFolder(folder + "-missing"));
    QVERIFY(!LibraryPaths::enterFolder(QByteArray()));
    library.reset();
    removeNonUtf8Folder(folder);
}

QTEST_GUILESS_MAIN(TestLibraryOpen)
#include "TestLibraryOpen.moc"
