#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "support/NonUtf8Folder.h"
#include "support/TinyLibrary.h"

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
    void libraryStatementsAreRefused_data();
    void libraryStatementsAreRefused();
    void longStatementIsStopped();
    void pauseBetweenRowsIsNotCounted();
    void readOnlyMediaWithPendingWal();
    void folderNamedWithBackslash();

private:
    // Clears the immutable bit of the folders a test set it on, even when it failed, before
    // the folder is removed.
    void cleanup();
    QStringList m_immutable;
    std::unique_ptr<QTemporaryDir> m_readOnlyMedia;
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

void TestLibraryOpen::cleanup()
{
    for (const QString &folder : std::as_const(m_immutable))
        QProcess::execute(u"chattr"_s, {u"-i"_s, folder});
    m_immutable.clear();
    m_readOnlyMedia.reset();
    Library::setStatementTimeLimitMs(30000);
}

void TestLibraryOpen::libraryStatementsAreRefused_data()
{
    QTest::addColumn<QStringList>("schema");
    QTest::addColumn<QString>("refusal"); // empty: the library opens
    // A view in place of a table the program reads, which would count for ever.
    QTest::newRow("never-ending view as book_info")
        << QStringList{u"drop table book_info"_s,
                       u"create view book_info as with recursive n(x) as (select 1 union all select x + 1 from n) "
                       "select x as id, '' as title, '' as pic1 from n where x < 0"_s}
        << u"its table 'book_info' is a view"_s;
    QTest::newRow("view in another case") << QStringList{u"drop table Tree"_s,
                                                         u"create view TREE as select 1 as id, 0 as parent_id, "
                                                         "'x' as title"_s}
                                          << u"its table 'TREE' is a view"_s;
    QTest::newRow("trigger") << QStringList{u"create trigger hold after update on Tree begin select 1; end"_s}
                             << u"its table 'Tree' carries the trigger 'hold'"_s;
    // A view of the preparer's own is no table the program reads.
    QTest::newRow("view beside the tables")
        << QStringList{u"create view notes as select title from Tree"_s} << QString();
}

void TestLibraryOpen::libraryStatementsAreRefused()
{
    QFETCH(QStringList, schema);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"info.dat"_s);
    {
        auto library = Library::create(path);
        for (const QString &statement : schema)
            library->exec(statement);
    }

    for (const Library::OpenMode mode : {Library::OpenMode::Automatic, Library::OpenMode::ReadOnly}) {
        QString failure;
        try {
            Library::open(path, mode);
        } catch (const LibraryError &error) {
            failure = error.message();
        }
        if (refusal.isEmpty())
            QCOMPARE(failure, QString());
        else
            QVERIFY2(failure.contains(refusal), qPrintable(failure));
    }
    // The check opens it to name what it found.
    QVERIFY(Library::open(path, Library::OpenMode::ReadOnly, Library::Statements::Allowed));
}

void TestLibraryOpen::longStatementIsStopped()
{
    Library::setStatementTimeLimitMs(300);
    auto library = Library::createInMemory();
    QElapsedTimer clock;
    clock.start();
    QString failure;
    try {
        library->query(u"with recursive n(x) as (select 1 union all select x + 1 from n) select count(*) from n"_s);
    } catch (const LibraryError &error) {
        failure = error.message();
    }
    QVERIFY2(failure.contains(u"was stopped"_s), qPrintable(failure));
    // Bounded: a statement that never ends is stopped near its limit, not at some later time.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    // The connection goes on answering.
    QSqlQuery one = library->query(u"select 1"_s);
    QVERIFY(one.next());
    QCOMPARE(one.value(0).toInt(), 1);
}

// The program's own time between the rows of a list is not the statement's.
void TestLibraryOpen::pauseBetweenRowsIsNotCounted()
{
    Library::setStatementTimeLimitMs(150);
    auto library = Library::createInMemory();
    QSqlQuery rows = library->query(
        u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 4) select x from n"_s);
    QList<int> read;
    QElapsedTimer spent;
    spent.start();
    while (rows.next()) {
        read.append(rows.value(0).toInt());
        // Work of the program's own on each row, longer than the limit in all.
        QThread::msleep(100);
    }
    QVERIFY(spent.elapsed() > 150);
    QCOMPARE(read, (QList<int>{1, 2, 3, 4}));
}

// A WAL library copied to read-only media while changes were still in its WAL: the rows in the
// WAL are read, and nothing is written beside the library.
void TestLibraryOpen::readOnlyMediaWithPendingWal()
{
    m_readOnlyMedia = std::make_unique<QTemporaryDir>();
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString made = m_readOnlyMedia->filePath(u"made"_s);
    const QString disc = m_readOnlyMedia->filePath(u"disc"_s);
    QVERIFY(QDir().mkpath(made) && QDir().mkpath(disc));
    {
        TinyLibrary library(made);
        library.db().query(u"pragma journal_mode=wal"_s);
        library.db().query(u"pragma wal_autocheckpoint=0"_s);
        library.book(1, u"کتاب در فایل"_s);
        library.db().exec(u"pragma wal_checkpoint(truncate)"_s);
        library.book(2, u"کتاب در WAL"_s);
        // Copied while the writer is open: the second book is only in the WAL.
        QVERIFY(QFileInfo(made + u"/info.dat-wal"_s).size() > 0);
        QVERIFY(QFile::copy(made + u"/info.dat"_s, disc + u"/info.dat"_s));
        QVERIFY(QFile::copy(made + u"/info.dat-wal"_s, disc + u"/info.dat-wal"_s));
    }
    if (QProcess::execute(u"chattr"_s, {u"+i"_s, disc}) != 0)
        QSKIP("chattr +i is not available here to make a read-only folder");
    m_immutable << disc;
    const QStringList before = filesIn(disc);

    const auto titles = [](const Library &library) {
        QStringList found;
        QSqlQuery rows = library.query(u"select title from book_info order by id"_s);
        while (rows.next())
            found << rows.value(0).toString();
        return found;
    };
    QString firstCopy;
    for (const Library::OpenMode mode : {Library::OpenMode::Automatic, Library::OpenMode::ReadOnly}) {
        auto library = Library::open(disc + u"/info.dat"_s, mode);
        QVERIFY(library->isReadOnly());
        QCOMPARE(titles(*library), (QStringList{u"کتاب در فایل"_s, u"کتاب در WAL"_s}));
        QCOMPARE(library->path(), disc + u"/info.dat"_s);
        QVERIFY(library->readFile().startsWith(cache.path()));
        // Made once, then reused while the originals stay the same.
        if (firstCopy.isEmpty())
            firstCopy = library->readFile();
        QCOMPARE(library->readFile(), firstCopy);
    }
    const QDateTime copied = QFileInfo(firstCopy).lastModified();
    auto again = Library::open(disc + u"/info.dat"_s);
    QCOMPARE(QFileInfo(again->readFile()).lastModified(), copied);
    QCOMPARE(filesIn(disc), before);
}

// "\" is a letter of a folder's name on this system; only paths stored in the library use it
// between folders.
void TestLibraryOpen::folderNamedWithBackslash()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"5e-lib\\x"_s);
    QVERIFY(QDir().mkpath(folder));
    TinyLibrary(folder).book(1, u"تاریخ"_s).writeFile(u"Photo/1.jpg"_s, "picture");

    const QString file = LibraryPaths::databaseFileIn(folder);
    QCOMPARE(file, folder + u"/info.dat"_s);
    QSqlQuery book = Library::open(file)->query(u"select title from book_info"_s);
    QVERIFY(book.next());
    QCOMPARE(book.value(0).toString(), u"تاریخ"_s);
    // Files below it are still looked up as the library writes them.
    QCOMPARE(LibraryPaths::coverFile(folder, u"1"_s, u"JPG"_s), folder + u"/Photo/1.jpg"_s);
}

QTEST_GUILESS_MAIN(TestLibraryOpen)
#include "TestLibraryOpen.moc"
