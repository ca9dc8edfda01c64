/*
 * Checks how LibraryPaths turns a working folder, an executable path and stored media fields into
 * the backslash paths the library writes, and how it finds the real files on disk. It also checks
 * how Library opens its database file. Each data-driven slot pairs a _data function, which adds
 * named rows of inputs and expected outputs, with a body that fetches one row and compares. The
 * file-system tests build files with touch inside a fresh QTemporaryDir, so resolve, mediaFile and
 * coverFile meet real names whose letter case differs from the written one. The open tests cover a
 * missing file, a file that is not a database, a read-only folder and a writable library.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"

namespace {

// Creates an empty file at path, making any missing parent folders first, and returns whether the
// file could be opened for writing, so callers wrap it in QVERIFY; the QFile closes when it leaves
// scope.
bool touch(const QString &path)
{
    // The result of mkpath is not checked; if the folders could not be made, open below fails and
    // touch returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestLibraryPaths : public QObject
{
    Q_OBJECT
private slots:
    void appDirFrom_data();
    void appDirFrom();
    void databaseBesideTheRootOfADrive();
    void skinBaseDirFrom_data();
    void skinBaseDirFrom();

    void resolveIgnoresLetterCase_data();
    void resolveIgnoresLetterCase();
    void resolvePrefersTheExactName();
    void resolveKeepsWhatFollowsAMissingName_data();
    void resolveKeepsWhatFollowsAMissingName();
    void mediaFileAsWritten_data();
    void mediaFileAsWritten();
    void mediaFileFound_data();
    void mediaFileFound();
    void booksHaveNoMediaFile();
    void coverFile_data();
    void coverFile();

    void openMissingLibrary();
    void openNotADatabase();
    void openReadOnlyFolder();
    void openWritableLibrary();
};

// Every forward slash becomes a backslash, and a run of two separators in any mix becomes one. For
// example "/a//b" gives "\a\b", and a network prefix "//server" keeps a single backslash.
void TestLibraryPaths::appDirFrom_data()
{
    QTest::addColumn<QString>("currentDir");
    QTest::addColumn<QString>("appDir");

    QTest::newRow("unix folder") << QStringLiteral("/home/reader/library") << QStringLiteral("\\home\\reader\\library");
    QTest::newRow("drive folder") << QStringLiteral("C:/Ganjine/Library") << QStringLiteral("C:\\Ganjine\\Library");
    QTest::newRow("already backslashes") << QStringLiteral("D:\\lib") << QStringLiteral("D:\\lib");
    // The root of a drive keeps its trailing separator, so "C:/" gives "C:\" rather than "C:".
    QTest::newRow("root of a drive") << QStringLiteral("C:/") << QStringLiteral("C:\\");
    QTest::newRow("network path loses its second backslash")
        << QStringLiteral("//server/share/lib") << QStringLiteral("\\server\\share\\lib");
    QTest::newRow("doubled separator") << QStringLiteral("/a//b") << QStringLiteral("\\a\\b");
    QTest::newRow("mixed doubled separator") << QStringLiteral("C:\\a/\\b") << QStringLiteral("C:\\a\\b");
    // One pass over the text: three in a row leave two.
    QTest::newRow("tripled separator") << QStringLiteral("/a///b") << QStringLiteral("\\a\\\\b");
    // Non-Latin names pass through unchanged; only separators are rewritten.
    QTest::newRow("persian folder") << QStringLiteral("/کتابخانه/گنجینه") << QStringLiteral("\\کتابخانه\\گنجینه");
}

void TestLibraryPaths::appDirFrom()
{
    QFETCH(QString, currentDir);
    QFETCH(QString, appDir);
    QCOMPARE(LibraryPaths::appDirFrom(currentDir), appDir);
}

void TestLibraryPaths::databaseBesideTheRootOfADrive()
{
    // The root keeps its backslash, directly before "/info.dat"; both separators name one folder.
    const QString appDir = LibraryPaths::appDirFrom(QStringLiteral("/"));
    QCOMPARE(appDir, QStringLiteral("\\"));
    // The root's backslash and the separator databaseFile adds end as a single "/", so the result
    // is "/info.dat" with no doubled slash.
    QCOMPARE(LibraryPaths::databaseFile(appDir), QStringLiteral("/info.dat"));
}

// The expected folder is the one holding the executable, written with forward slashes and with
// doubled separators collapsed, and it has no trailing separator; for an executable at a drive
// root only "C:" remains.
void TestLibraryPaths::skinBaseDirFrom_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("folder");

    QTest::newRow("unix") << QStringLiteral("/usr/bin/ganjine") << QStringLiteral("/usr/bin");
    QTest::newRow("drive") << QStringLiteral("C:\\Ganjine\\ganjine.exe") << QStringLiteral("C:/Ganjine");
    // The leading pair of backslashes collapses like any other doubled separator, so a network
    // path starts with one slash.
    QTest::newRow("network path begins with one slash")
        << QStringLiteral("\\\\server\\share\\ganjine.exe") << QStringLiteral("/server/share");
    QTest::newRow("root of a drive") << QStringLiteral("C:\\ganjine.exe") << QStringLiteral("C:");
    QTest::newRow("doubled separators") << QStringLiteral("D:\\\\cd\\\\viewer\\ganjine.exe")
                                        << QStringLiteral("D:/cd/viewer");
    QTest::newRow("doubled forward slashes")
        << QStringLiteral("/media//cdrom/ganjine") << QStringLiteral("/media/cdrom");
    QTest::newRow("mixed") << QStringLiteral("E:/cd\\bin/ganjine.exe") << QStringLiteral("E:/cd/bin");
}

void TestLibraryPaths::skinBaseDirFrom()
{
    QFETCH(QString, executable);
    QFETCH(QString, folder);
    QCOMPARE(LibraryPaths::skinBaseDirFrom(executable), folder);
}

// onDisk is the name created in the temporary folder, and written is how the library stores it,
// with backslashes, other letter case or doubled separators; resolve must return the on-disk
// spelling joined with '/'.
void TestLibraryPaths::resolveIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("written");

    QTest::newRow("backslashes, upper case")
        << QStringLiteral("Photo/3/12.jpg") << QStringLiteral("\\PHOTO\\3\\12.JPG");
    QTest::newRow("mixed separators") << QStringLiteral("Film/7/5.mpg") << QStringLiteral("/film\\7/5.MPG");
    QTest::newRow("lower on disk") << QStringLiteral("theme/mainform_image1.jpg")
                                   << QStringLiteral("\\Theme\\mainForm_Image1.jpg");
    QTest::newRow("doubled separator") << QStringLiteral("Sound/2/9.mp3") << QStringLiteral("\\\\Sound\\\\2\\9.mp3");
    QTest::newRow("persian name") << QStringLiteral("Photo/عکس.JPG") << QStringLiteral("/photo/عکس.jpg");
}

void TestLibraryPaths::resolveIgnoresLetterCase()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(onDisk)));
    // dir.path() has no trailing separator, so the leading separator of written joins it to the
    // stored path.
    const QString resolved = LibraryPaths::resolve(dir.path() + written);
    QCOMPARE(resolved, dir.path() + u'/' + onDisk);
    QVERIFY(QFileInfo::exists(resolved));
}

// When names differing only in case both exist, each written spelling resolves to its exact match
// rather than to the first case-insensitive one.
void TestLibraryPaths::resolvePrefersTheExactName()
{
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(QStringLiteral("photo/1.jpg"))));
    QVERIFY(touch(dir.filePath(QStringLiteral("Photo/1.jpg"))));
    QCOMPARE(LibraryPaths::resolve(dir.path() + QStringLiteral("\\Photo\\1.jpg")),
             dir.path() + QStringLiteral("/Photo/1.jpg"));
    QCOMPARE(LibraryPaths::resolve(dir.path() + QStringLiteral("\\photo\\1.jpg")),
             dir.path() + QStringLiteral("/photo/1.jpg"));
    // A name that exists in no case is kept as written.
    QCOMPARE(LibraryPaths::resolve(dir.path() + QStringLiteral("\\PHOTO\\2.JPG")).section(u'/', -1),
             QStringLiteral("2.JPG"));
}

// Past a name that exists in no case nothing can exist, so the rest is kept as written. A row's
// extension may be long: matching on past the missing name listed the folder again for every
// "x/..", seconds for ten thousand and minutes for fifty thousand.
void TestLibraryPaths::resolveKeepsWhatFollowsAMissingName_data()
{
    // Each row resolves against the single file Photo/3/12.jpg; resolved is the expected result
    // below the temporary folder.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("resolved");

    // "PHOTO" matches "Photo" but "9" does not exist, so "9", "..", "3" and "12.JPG" stay as
    // written, even though "../3/12.JPG" would lead to the real file.
    QTest::newRow("missing folder") << QStringLiteral("\\PHOTO\\9\\..\\3\\12.JPG")
                                    << QStringLiteral("/Photo/9/../3/12.JPG");
    // "12.JPG" matches the file "12.jpg", which cannot contain "..", so everything after it is
    // kept as written.
    QTest::newRow("a file taken for a folder")
        << QStringLiteral("\\photo\\3\\12.JPG\\..\\12.JPG") << QStringLiteral("/Photo/3/12.jpg/../12.JPG");
    // Only the last name is missing; the folders before it still take their on-disk case.
    QTest::newRow("missing file") << QStringLiteral("/PHOTO/3/13.JPG") << QStringLiteral("/Photo/3/13.JPG");
    // Fifty thousand "/x/.." runs follow the existing folders; this row bounds the time resolve
    // may take once a name is missing.
    const QString runs = QStringLiteral("/x/..").repeated(50000);
    QTest::newRow("fifty thousand missing folders") << QStringLiteral("/PHOTO/3") + runs + QStringLiteral("/12.JPG")
                                                    << QStringLiteral("/Photo/3") + runs + QStringLiteral("/12.JPG");
    // Each "/12.JPG/.." is ten characters long, so fileRuns.mid(10) is the input less its first
    // run. Only that first run's "12.JPG" is matched to "12.jpg"; the rest is kept as written.
    const QString fileRuns = QStringLiteral("/12.JPG/..").repeated(50000);
    QTest::newRow("fifty thousand files taken for folders")
        << QStringLiteral("/Photo/3") + fileRuns << QStringLiteral("/Photo/3/12.jpg/..") + fileRuns.mid(10);
}

void TestLibraryPaths::resolveKeepsWhatFollowsAMissingName()
{
    QFETCH(QString, written);
    QFETCH(QString, resolved);
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(QStringLiteral("Photo/3/12.jpg"))));
    QCOMPARE(LibraryPaths::resolve(dir.path() + written), dir.path() + resolved);
}

// The player is handed the path as the library writes it; the viewers show the part below
// the base folder when the file cannot be shown.
void TestLibraryPaths::mediaFileAsWritten_data()
{
    // written is the base with slashes turned to backslashes, then the kind's folder, the subject,
    // the id and the extension appended as stored, with no dot added. For example "/lib", Photo,
    // 3, 12, ".jpg" gives "\lib\Photo\3\12.jpg". inLibrary is the same path without the base.
    QTest::addColumn<QString>("base");
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("inLibrary");

    QTest::newRow("a sound of subject 7, id 12, .mp3")
        << QStringLiteral("/opt/ganjine") << MediaKind::Sound << qint64(7) << qint64(12) << QStringLiteral(".mp3")
        << QStringLiteral("\\opt\\ganjine\\Sound\\7\\12.mp3") << QStringLiteral("Sound\\7\\12.mp3");
    QTest::newRow("a film") << QStringLiteral("/media/cd") << MediaKind::Film << qint64(103) << qint64(601)
                            << QStringLiteral(".avi") << QStringLiteral("\\media\\cd\\Film\\103\\601.avi")
                            << QStringLiteral("Film\\103\\601.avi");
    QTest::newRow("a photo") << QStringLiteral("/lib") << MediaKind::Photo << qint64(3) << qint64(12)
                             << QStringLiteral(".jpg") << QStringLiteral("\\lib\\Photo\\3\\12.jpg")
                             << QStringLiteral("Photo\\3\\12.jpg");
    QTest::newRow("empty extension: the id alone")
        << QStringLiteral("/lib") << MediaKind::Sound << qint64(2) << qint64(5) << QString()
        << QStringLiteral("\\lib\\Sound\\2\\5") << QStringLiteral("Sound\\2\\5");
    QTest::newRow("extension stored without its dot")
        << QStringLiteral("/lib") << MediaKind::Film << qint64(2) << qint64(5) << QStringLiteral("mp4")
        << QStringLiteral("\\lib\\Film\\2\\5mp4") << QStringLiteral("Film\\2\\5mp4");
    // Leading blanks of the base and trailing blanks of the extension are dropped; a blank before
    // ".ogg" in the next row sits inside the whole and stays.
    QTest::newRow("blanks around the whole are trimmed")
        << QStringLiteral("  /lib") << MediaKind::Sound << qint64(2) << qint64(5) << QStringLiteral(".ogg  ")
        << QStringLiteral("\\lib\\Sound\\2\\5.ogg") << QStringLiteral("Sound\\2\\5.ogg");
    QTest::newRow("blanks inside stay") << QStringLiteral("/my lib") << MediaKind::Sound << qint64(2) << qint64(5)
                                        << QStringLiteral(" .ogg") << QStringLiteral("\\my lib\\Sound\\2\\5 .ogg")
                                        << QStringLiteral("Sound\\2\\5 .ogg");
    QTest::newRow("a base folder written with backslashes")
        << QStringLiteral("C:\\ganjine") << MediaKind::Photo << qint64(30) << qint64(300) << QStringLiteral(".gif")
        << QStringLiteral("C:\\ganjine\\Photo\\30\\300.gif") << QStringLiteral("Photo\\30\\300.gif");
}

void TestLibraryPaths::mediaFileAsWritten()
{
    QFETCH(QString, base);
    QFETCH(MediaKind, kind);
    QFETCH(qint64, subject);
    QFETCH(qint64, id);
    QFETCH(QString, extension);
    QFETCH(QString, written);
    QFETCH(QString, inLibrary);
    QCOMPARE(LibraryPaths::mediaFileAsWritten(base, kind, subject, id, extension), written);
    QCOMPARE(LibraryPaths::mediaFileInLibrary(kind, subject, id, extension), inLibrary);
}

void TestLibraryPaths::mediaFileFound_data()
{
    // mediaFile must find the file that exists: trailing blanks of the extension are trimmed, no
    // dot is added, the folder and file names match in any case, and negative numbers keep their
    // minus sign.
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("onDisk");

    QTest::newRow("photo, dot stored") << MediaKind::Photo << qint64(3) << qint64(12) << QStringLiteral(".jpg")
                                       << QStringLiteral("Photo/3/12.jpg");
    QTest::newRow("photo, no dot added") << MediaKind::Photo << qint64(3) << qint64(12) << QStringLiteral("jpg")
                                         << QStringLiteral("Photo/3/12jpg");
    QTest::newRow("photo, trailing blanks trimmed")
        << MediaKind::Photo << qint64(3) << qint64(12) << QStringLiteral(".gif   ") << QStringLiteral("Photo/3/12.gif");
    QTest::newRow("photo, empty extension: the id alone")
        << MediaKind::Photo << qint64(4) << qint64(8) << QString() << QStringLiteral("Photo/4/8");
    QTest::newRow("photo, case of the folder and the name")
        << MediaKind::Photo << qint64(5) << qint64(1) << QStringLiteral(".jpg") << QStringLiteral("photo/5/1.JPG");
    QTest::newRow("film") << MediaKind::Film << qint64(2) << qint64(5) << QStringLiteral(".avi")
                          << QStringLiteral("Film/2/5.avi");
    QTest::newRow("sound, blank after the extension")
        << MediaKind::Sound << qint64(2) << qint64(5) << QStringLiteral(".wav ") << QStringLiteral("Sound/2/5.wav");
    QTest::newRow("sound folder in other case")
        << MediaKind::Sound << qint64(2) << qint64(5) << QStringLiteral(".OGG") << QStringLiteral("SOUND/2/5.ogg");
    QTest::newRow("negative ids keep their sign")
        << MediaKind::Film << qint64(-2) << qint64(-5) << QStringLiteral(".avi") << QStringLiteral("Film/-2/-5.avi");
}

void TestLibraryPaths::mediaFileFound()
{
    QFETCH(MediaKind, kind);
    QFETCH(qint64, subject);
    QFETCH(qint64, id);
    QFETCH(QString, extension);
    QFETCH(QString, onDisk);
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(onDisk)));
    // The expected path uses '/' and the on-disk spelling, not the stored spelling.
    QCOMPARE(LibraryPaths::mediaFile(dir.path(), kind, subject, id, extension), dir.path() + u'/' + onDisk);
}

// Books have no media folder, so both mediaFile and mediaFileInLibrary throw LibraryError instead
// of returning a path.
void TestLibraryPaths::booksHaveNoMediaFile()
{
    QVERIFY_THROWS_EXCEPTION(
        LibraryError, LibraryPaths::mediaFile(QStringLiteral("/lib"), MediaKind::Books, 1, 2, QStringLiteral(".mp3")));
    QVERIFY_THROWS_EXCEPTION(LibraryError, LibraryPaths::mediaFileInLibrary(MediaKind::Books, 1, 2, QString()));
}

void TestLibraryPaths::coverFile_data()
{
    // pic1 is the stored extension of the cover for id "4". The file is Photo/4 with a dot and
    // pic1, matched in any case, and an empty pic1 means no cover and an empty result.
    QTest::addColumn<QString>("pic1");
    QTest::addColumn<QString>("onDisk");

    QTest::newRow("jpg") << QStringLiteral("jpg") << QStringLiteral("Photo/4.jpg");
    QTest::newRow("case differs") << QStringLiteral("JPG") << QStringLiteral("photo/4.jpg");
    QTest::newRow("no cover") << QString() << QString();
}

void TestLibraryPaths::coverFile()
{
    QFETCH(QString, pic1);
    QFETCH(QString, onDisk);
    QTemporaryDir dir;
    // For the "no cover" row nothing is created, so coverFile must return an empty QString without
    // looking for a file.
    if (!onDisk.isEmpty())
        QVERIFY(touch(dir.filePath(onDisk)));
    const QString cover = LibraryPaths::coverFile(dir.path(), QStringLiteral("4"), pic1);
    QCOMPARE(cover, onDisk.isEmpty() ? QString() : dir.path() + u'/' + onDisk);
}

void TestLibraryPaths::openMissingLibrary()
{
    QTemporaryDir dir;
    // The temporary folder's path uses forward slashes, so this round trip through appDirFrom and
    // databaseFile comes back as the folder plus "/info.dat".
    const QString path = LibraryPaths::databaseFile(LibraryPaths::appDirFrom(dir.path()));
    QCOMPARE(path, dir.path() + QStringLiteral("/info.dat"));
    QString message;
    // If open does not throw, message stays empty and the comparison below fails.
    try {
        Library::open(path);
    } catch (const LibraryError &failure) {
        message = failure.message();
    }
    QCOMPARE(message, QStringLiteral("Could not find file '%1'.").arg(path));
    // Opening must not leave an empty database behind.
    QVERIFY(!QFile::exists(path));
}

// A 4096-byte file of 'x' stands where the database goes; open must throw, and only the presence
// of a message is checked, not its wording.
void TestLibraryPaths::openNotADatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dat"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    QString message;
    try {
        Library::open(path);
    } catch (const LibraryError &failure) {
        message = failure.message();
    }
    QVERIFY2(!message.isEmpty(), "a file that is not a database opened");
}

// A library created with one row is made read-only at both the file and its folder, so open must
// return a read-only library that still reads the row and rejects writes.
void TestLibraryPaths::openReadOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cd"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/info.dat");
    {
        auto library = Library::create(path);
        library->exec(QStringLiteral("insert into Tree (id, parent_id, title) values (1, 0, 'تاریخ')"));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Some users, such as root, can write regardless of permissions. In that case the owner's
    // write permission on the folder is restored, so the temporary folder can be removed, and the
    // test is skipped.
    const bool stillWritable = QFileInfo(path).isWritable() || QFileInfo(folder).isWritable();
    if (stillWritable) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("this user writes read-only files anyway (running as root); a read-only library "
              "cannot be made here");
    }
    std::unique_ptr<Library> library = Library::open(path);
    QVERIFY(library->isReadOnly());
    QSqlQuery rows = library->query(QStringLiteral("select title from Tree"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("تاریخ"));
    QVERIFY_THROWS_EXCEPTION(
        LibraryError, library->exec(QStringLiteral("insert into Tree (id, parent_id, title) values (2, 0, 'x')")));
    // The library is destroyed before write permission returns to the folder, and the folder must
    // be writable again for QTemporaryDir to delete it when the test ends.
    library.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestLibraryPaths::openWritableLibrary()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dat"));
    // The object create returns is a temporary destroyed at the end of this statement, so the file
    // exists before open is called.
    Library::create(path);
    std::unique_ptr<Library> library = Library::open(path);
    QVERIFY(!library->isReadOnly());
    // Values are bound to the "?" placeholders in order, here an id of 7 and a title.
    library->exec(QStringLiteral("insert into Tree (id, parent_id, title) values (?, 0, ?)"),
                  {7, QStringLiteral("ادبیات")});
    QSqlQuery rows = library->query(QStringLiteral("select title from Tree where id = ?"), {7});
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("ادبیات"));
}

QTEST_GUILESS_MAIN(TestLibraryPaths)
#include "TestLibraryPaths.moc"
