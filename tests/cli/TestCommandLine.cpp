/*
 * Runs the built ganjine program as a child process with no display and compares its exit status,
 * exit code, standard output and standard error with fixed text. Most slots start the binary
 * directly through run(). Slots whose folder name needs raw bytes, a newline or an escape start it
 * through /bin/sh instead. initTestCase fills one shared library in m_dir that the subjects, books
 * and several failure rows read, and leaves m_empty as a folder with no library. Tests that need
 * unusual content build their own library in a fresh QTemporaryDir through TinyLibrary.
 * makeFaultyLibrary plants one fault of each kind, and expectedFaults lists, in report order, the
 * table, row and code the check must print for them.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "store/Library.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "support/NonUtf8Folder.h"
#include "support/ProgramRun.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

// One indentation step of eight spaces; the subjects command puts one step before a title per
// level of depth, so غزل, two levels below ادبیات, carries two of them in the expected text.
const QString unit = QString(8, u' ');

using Run = ProgramRun;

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
    void withoutDisplay_data();
    void withoutDisplay();
    void controlCharactersAreShown();
    void nonUtf8LibraryFolder_data();
    void nonUtf8LibraryFolder();
    void checkFindsEachFault();
    void checkAsJson();
    void checkFindsOnlyTheDemosShowcaseFaults();
    void checkWritesNothingBesideAWalLibrary();
    void viewerStartedAsRootTurnsTheSandboxOff();
    void folderNamedWithBackslash_data();
    void folderNamedWithBackslash();
    void messagesNameTheFolderGiven_data();
    void messagesNameTheFolderGiven();
    void directionControlsAreShown();
    void libraryStatementsAreRefusedAndChecked_data();
    void libraryStatementsAreRefusedAndChecked();
    void unreachableDisplay_data();
    void unreachableDisplay();

private:
    // Every direct run of the binary goes through here. When workingDirectory is given, the
    // program starts there, which lets a row leave out --library and have the library taken from
    // the current directory.
    Run run(const QStringList &arguments, const QString &workingDirectory = {}) const;
    static QProcessEnvironment withoutDisplayEnvironment();
    // A library with one fault of each kind the check reports, and the places it reports them.
    QString makeFaultyLibrary(const QString &folder) const;
    static QList<QStringList> expectedFaults();

    // The shared library, filled once in initTestCase and read by every row that names m_dir.
    QTemporaryDir m_dir;
    // A folder that must stay empty: failures checks this after every row, so a failing command,
    // such as make-demo given paths inside it, may not create anything there.
    QTemporaryDir m_empty;
};

// Fails early, naming the path, if the temporary folders could not be made or the binary at
// GANJINE_BINARY is missing, before any slot tries to run it.
void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_empty.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    // The third argument of subject is the parent's id, with 0 for a top subject. Subject 31 is
    // stored with two leading spaces so the subjects rows can show they are dropped from the
    // printed title.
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
    // Supplies every book that booksInPersianOrder lists, since the calls above add only subjects.
    library.mixedLetterFormBooks();
}

// The :: is needed because the slot withoutDisplay() hides the free function of the same name
// inside the class.
QProcessEnvironment TestCommandLine::withoutDisplayEnvironment()
{
    return ::withoutDisplay();
}

// Routing every run through runWithoutDisplay means the viewer can never open a window, and
// commands write to plain pipes rather than a terminal.
Run TestCommandLine::run(const QStringList &arguments, const QString &workingDirectory) const
{
    return runWithoutDisplay(QStringLiteral(GANJINE_BINARY), arguments, workingDirectory);
}

// Each expected string is the whole standard output. It has one line per subject: title, tab, id,
// indented by unit per level. Each child comes right after its parent. When inLibraryFolder is
// true, the row gives no --library and the program is started inside m_dir.
void TestCommandLine::subjects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inLibraryFolder");
    QTest::addColumn<QString>("expected");

    // ادبیات (1) at depth 0, شعر (2) at 1, غزل (3) at 2 below شعر, نثر (4) back at 1, then تاریخ
    // (5) at 0.
    const QString books =
        u"ادبیات\t1\n"_s + unit + u"شعر\t2\n"_s + unit + unit + u"غزل\t3\n"_s + unit + u"نثر\t4\n"_s + u"تاریخ\t5\n"_s;
    QTest::newRow("book subjects, --library")
        << QStringList{u"subjects"_s, u"--library"_s, m_dir.path()} << false << books;
    QTest::newRow("book subjects, current directory") << QStringList{u"subjects"_s} << true << books;
    QTest::newRow("photo subjects") << QStringList{u"subjects"_s, u"--kind"_s, u"Photo"_s, u"--library"_s, m_dir.path()}
                                    << false << u"طبیعت\t30\n"_s + unit + u"گل‌ها\t31\n"_s + u"معماری\t32\n"_s;
    // Options may come before the command word and give the same output as when they follow it.
    QTest::newRow("options first") << QStringList{u"--library"_s, m_dir.path(), u"--kind"_s, u"Photo"_s, u"subjects"_s}
                                   << false << u"طبیعت\t30\n"_s + unit + u"گل‌ها\t31\n"_s + u"معماری\t32\n"_s;
    // A kind with no subjects still prints a single row with id -1 and exits 0, rather than
    // printing nothing.
    QTest::newRow("kind without subjects: the no-result row")
        << QStringList{u"subjects"_s, u"--kind"_s, u"Sound"_s, u"--library"_s, m_dir.path()} << false
        << u"هيچ موردي يافت نشد\t-1\n"_s;
}

void TestCommandLine::subjects()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inLibraryFolder);
    QFETCH(QString, expected);

    // An empty working directory is passed when the row names the library with --library.
    const Run result = run(arguments, inLibraryFolder ? m_dir.path() : QString());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expected);
}

// The order is by title, not by id (2, 5, 3, 6, 1, 4, 7). In plain code-point order, يزد, spelled
// with the Arabic yeh, would come before کوه. Here it sorts with the Persian yeh, just before
// یوسف. Likewise كليله, with the Arabic kaf, sits beside کوه.
void TestCommandLine::booksInPersianOrder()
{
    const Run result = run({u"books"_s, u"--library"_s, m_dir.path()});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             u"بوستان\t2\n"
             "دیوان حافظ\t5\n"
             "كليله و دمنه\t3\n"
             "کوه و کویر\t6\n"
             "گلستان\t1\n"
             "يزد در تاریخ\t4\n"
             "یوسف و زلیخا\t7\n"_s);
}

// Each message is looked for as a part of standard error, so some rows give only its start. The
// design row stops after the first window name, and the row for a folder without a library only
// requires info.dat to be named.
void TestCommandLine::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown kind") << QStringList{u"subjects"_s, u"--kind"_s, u"Video"_s, u"--library"_s, m_dir.path()}
                                  << u"ganjine: unknown kind 'Video': use Film, Sound or Photo"_s;
    // Only the prefix is fixed here, so any hint after the quoted kind is left free.
    QTest::newRow("books are not a media kind")
        << QStringList{u"subjects"_s, u"--kind"_s, u"book"_s, u"--library"_s, m_dir.path()}
        << u"ganjine: unknown kind 'book'"_s;
    // The message carries the exact path given, so the expected text is built from the same
    // filePath call.
    QTest::newRow("library folder missing")
        << QStringList{u"books"_s, u"--library"_s, m_dir.filePath(u"nowhere"_s)}
        << u"ganjine: cannot enter the library folder '%1'"_s.arg(m_dir.filePath(u"nowhere"_s));
    QTest::newRow("folder without a library")
        << QStringList{u"subjects"_s, u"--library"_s, m_empty.path()} << u"info.dat"_s;
    QTest::newRow("unknown command") << QStringList{u"subject"_s, u"--library"_s, m_dir.path()}
                                     << u"ganjine: unknown command 'subject'; see ganjine --help"_s;
    QTest::newRow("a word after books") << QStringList{u"books"_s, u"extra"_s, u"--library"_s, m_dir.path()}
                                        << u"ganjine: unexpected 'extra' after books; see ganjine --help"_s;
    QTest::newRow("a word after subjects") << QStringList{u"subjects"_s, u"Photo"_s, u"--library"_s, m_dir.path()}
                                           << u"ganjine: unexpected 'Photo' after subjects"_s;
    QTest::newRow("a word after check") << QStringList{u"check"_s, u"now"_s, u"--library"_s, m_dir.path()}
                                        << u"ganjine: unexpected 'now' after check"_s;
    // Both paths lie inside m_empty, so the emptiness check in failures also proves that neither
    // folder was written.
    QTest::newRow("make-demo with two folders")
        << QStringList{u"make-demo"_s, m_empty.filePath(u"a"_s), m_empty.filePath(u"b"_s)}
        << u"ganjine: unexpected '%1' after make-demo"_s.arg(m_empty.filePath(u"b"_s));
    QTest::newRow("make-demo without a folder")
        << QStringList{u"make-demo"_s} << u"ganjine: make-demo needs the folder to write: ganjine make-demo DIR"_s;
    // --json belongs to check, as the help row shows, and is refused with books.
    QTest::newRow("option of another command") << QStringList{u"books"_s, u"--json"_s, u"--library"_s, m_dir.path()}
                                               << u"ganjine: --json does not go with books"_s;
    QTest::newRow("design without authoring")
        << QStringList{u"--design"_s, u"mainForm"_s} << u"ganjine: --design goes with --authoring"_s;
    QTest::newRow("design of an unknown window")
        << QStringList{u"--authoring"_s, u"--design"_s, u"nosuchForm"_s}
        << u"ganjine: --design: no window named 'nosuchForm'; the windows are mainForm, "_s;
    QTest::newRow("design with a command")
        << QStringList{u"books"_s, u"--design"_s, u"mainForm"_s} << u"ganjine: --design does not go with books"_s;
    // The argument holds raw ESC characters. The message must show each as the four characters
    // \x1b so that a terminal printing the error does not clear its screen.
    QTest::newRow("a word that is an escape sequence")
        << QStringList{u"books"_s, u"\x1b[2J\x1b[2J"_s, u"--library"_s, m_dir.path()}
        << u"ganjine: unexpected '\\x1b[2J\\x1b[2J' after books"_s;
}

// Only a nonzero exit code is required, but standard output must be empty, so a failed run never
// feeds partial results into a pipe.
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

// Here err is compared whole, so each message must be exactly one line ending in a newline. out is
// only searched, so the help row just needs the check usage line somewhere in it.
void TestCommandLine::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << 1 << QString()
                                    << u"ganjine: Unknown option 'bogus'.\n"_s;
    QTest::newRow("library without its folder")
        << QStringList{u"--library"_s} << 1 << QString() << u"ganjine: Missing value after '--library'.\n"_s;
    // With no command the program starts the viewer. Under withoutDisplay DISPLAY is unset, so the
    // viewer stops with exit code 1 before making a window.
    QTest::newRow("viewer") << QStringList{} << 1 << QString()
                            << u"ganjine: no display: the viewer needs a graphical session (DISPLAY is not set)\n"_s;
    QTest::newRow("viewer on a library")
        << QStringList{u"--library"_s, m_dir.path(), u"--authoring"_s} << 1 << QString()
        << u"ganjine: no display: the viewer needs a graphical session (DISPLAY is not set)\n"_s;
    // --json with no command counts as a viewer start and is refused before any display is looked
    // for.
    QTest::newRow("viewer with an option of a command")
        << QStringList{u"--json"_s} << 1 << QString() << u"ganjine: --json goes with a command; see ganjine --help\n"_s;
    // Help is the one row here that succeeds, with exit code 0 and nothing on standard error.
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"ganjine check [--library DIR] [--json]"_s << QString();
}

void TestCommandLine::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run result = run(arguments);

    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QCOMPARE(result.err, err);
}

// A newline, a tab and an ANSI colour sequence in a title must come out as backslash escapes,
// keeping one record per line with the tab used only as the field separator. A literal backslash
// is doubled, so a title holding a backslash followed by n cannot pass for an escaped newline.
void TestCommandLine::controlCharactersAreShown()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TinyLibrary library(dir.path());
    library.subject(MediaKind::Books, 1, 0, u"سطر\nدیگر"_s)
        .book(1, u"کتاب\nخط دوم\tستون\x1b[31mسرخ\x1b[0m"_s)
        .book(2, u"C:\\راه"_s);
    library.close();

    const Run books = run({u"books"_s, u"--library"_s, dir.path()});
    QCOMPARE(books.exitCode, 0);
    QCOMPARE(books.out,
             u"C:\\\\راه\t2\n"
             "کتاب\\nخط دوم\\tستون\\x1b[31mسرخ\\x1b[0m\t1\n"_s);
    // Counts raw ESC characters over the whole output, so no escape sequence reaches the terminal
    // anywhere, not only in the line compared above.
    QCOMPARE(books.out.count(u'\x1b'), 0);

    const Run subjects = run({u"subjects"_s, u"--library"_s, dir.path()});
    QCOMPARE(subjects.exitCode, 0);
    QCOMPARE(subjects.out, u"سطر\\nدیگر\t1\n"_s);
}

// A QString cannot reliably carry the bytes 0xff 0xfe of a folder name, so the shell makes them
// with printf from the octal escapes \377\376 and hands them to the program untouched.
void TestCommandLine::nonUtf8LibraryFolder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected"); // on standard output; the check reports on standard error
    // $1 is the folder above the library, $2 the program; printf makes the two bytes.
    const QString books = u"گلستان\t1\n"_s;
    // Search output for the one page, 7 of book 1, titled دیباچه: a total line, then the hit.
    const QString found = u"total: 1\n1  . دیباچه\t1\t7\n"_s;
    // Both spellings of the option, --library DIR and --library=DIR, must reach the same folder.
    QTest::newRow("--library") << u"cd \"$1\" && exec \"$2\" books --library \"$(printf 'lib-\\377\\376')\""_s << books;
    QTest::newRow("--library=") << u"cd \"$1\" && exec \"$2\" books \"--library=$(printf 'lib-\\377\\376')\""_s
                                << books;
    QTest::newRow("current folder") << u"cd \"$1\" && cd \"$(printf 'lib-\\377\\376')\" && exec \"$2\" books"_s
                                    << books;
    // The check writes its report on standard error, so nothing is expected on standard output and
    // the slot looks at standard error for this row.
    QTest::newRow("check in the current folder")
        << u"cd \"$1\" && cd \"$(printf 'lib-\\377\\376')\" && exec \"$2\" check"_s << QString();
    QTest::newRow("search --library")
        << u"cd \"$1\" && exec \"$2\" search --library \"$(printf 'lib-\\377\\376')\" دیباچه"_s << found;
    QTest::newRow("search in the current folder")
        << u"cd \"$1\" && cd \"$(printf 'lib-\\377\\376')\" && exec \"$2\" search دیباچه"_s << found;
}

void TestCommandLine::nonUtf8LibraryFolder()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is made with ::mkdir from the raw byte path, since no QString path could name it.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/lib-\xff\xfe";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    {
        TinyLibrary library(LibraryPaths::fromNative(folder));
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s).book(1, u"گلستان"_s).file(1, 1);
        library.page(7, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);
    }

    // With sh -c, the word after the script becomes $0. That makes dir.path() $1 and the binary
    // $2, as the scripts expect.
    const Run result = runProgram(u"/bin/sh"_s, {u"-c"_s, script, u"sh"_s, dir.path(), QStringLiteral(GANJINE_BINARY)},
                                  dir.path(), withoutDisplayEnvironment());
    // The folder is removed before any check, because a failing QCOMPARE returns from the slot and
    // would otherwise leave it behind.
    removeNonUtf8Folder(folder);

    QCOMPARE(result.status, QProcess::NormalExit);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The check names the library file with the two bad bytes shown as \xff\xfe escapes.
    if (script.endsWith(u"check"))
        QVERIFY2(result.err.contains(u"lib-\\xff\\xfe/info.dat"_s), qPrintable(result.err));
    else
        QCOMPARE(result.out, expected);
}

// The call order fixes the rowids that expectedFaults names. The file links go in as rowids 1 to
// 6: (1,1), (3,2), (4,1), (5,1), (99,1), (1,88). So the link to missing book 99 is rowid 5, and
// the link to missing subject 88 is rowid 6.
QString TestCommandLine::makeFaultyLibrary(const QString &folder) const
{
    TinyLibrary library(folder);
    Library &db = library.db();
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 77, u"یتیم"_s) // parent names no subject
        .subject(MediaKind::Books, 3, 3, u"خود"_s)   // its own parent
        .subject(MediaKind::Books, 4, 5, u"الف"_s)   // 4 and 5: a cycle
        .subject(MediaKind::Books, 5, 4, u"ب"_s)
        .subject(MediaKind::Books, 6, 2, u"زیر یتیم"_s) // below an unlisted subject
        .subject(MediaKind::Photo, 40, 0, u"طبیعت"_s)
        .book(1, u"گلستان"_s)
        .file(1, 1)
        .book(2, u"بی‌موضوع"_s) // filed under no subject
        .book(3, u"گمشده"_s)             // only under an unlisted subject
        .file(3, 2)
        .book(4, u"بی‌جلد"_s, u"jpg"_s) // cover missing
        .file(4, 1)
        .book(5, u"جلد خراب"_s, u"jpg"_s) // cover that is no picture
        .file(5, 1)
        .writeFile(u"Photo/5.jpg"_s, "not a picture")
        .file(99, 1) // link to a missing book
        .file(1, 88) // link to a missing subject
        .page(100, 1, u"باب"_s, u"<p/>"_s, 1)
        .page(101, 99, u"سرگردان"_s, u"<p/>"_s, 1)            // page of a missing book
        .page(102, 1, QVariant(), u"<p/>"_s, 2)               // NULL title
        .item(MediaKind::Photo, 41, u"گل"_s, 40, u".jpg"_s)   // file missing
        .item(MediaKind::Photo, 42, u"نقشه"_s, 40, u".xyz"_s) // no decoder
        .writeFile(u"Photo/40/42.xyz"_s, "????")
        .item(MediaKind::Photo, 43, u"سرگردان"_s, 404, u".jpg"_s) // subject missing
        .writeFile(u"Photo/404/43.jpg"_s, "????");
    // Raw SQL is used where a value has to be text: the parent id 'x9' is not a whole number.
    db.exec(u"insert into Tree values (7, 'x9', 'حرفی')"_s); // parent not a whole number
    // The extension is stored as NULL, and a file without an extension is written for it, so only
    // the NULL is at fault.
    db.exec(u"insert into Photo_info (id, title, extension, subject_id) values (44, 'بی‌پسوند', NULL, 40)"_s);
    library.writeFile(u"Photo/40/44"_s, "????");
    // Ids as some tools store them: text, NULL, words.
    db.exec(u"create table redeclared (id INTEGER, parent_id INTEGER, title TEXT)"_s);
    db.exec(u"insert into redeclared select * from TreeFilm"_s);
    db.exec(u"drop table TreeFilm"_s);
    db.exec(u"alter table redeclared rename to TreeFilm"_s);
    db.exec(u"insert into TreeFilm values (30, 0, 'مستند')"_s);
    // Subject 30 takes rowid 1, so this row is rowid 2. It has no whole-number id, so the check
    // names it by rowid.
    db.exec(u"insert into TreeFilm values ('x9', 0, 'حرفی')"_s);           // id not a whole number
    db.exec(u"insert into TreeFilm values (31, NULL, 'بی‌پدر')"_s); // NULL parent
    db.exec(u"insert into TreeFilm values (32, 30, NULL)"_s);              // NULL title
    // The missing table is reported first, with an empty row field.
    db.exec(u"drop table TreeSound"_s);                                    // missing table
    return folder;
}

// Each entry is the first three tab fields of a check line: table, row, code, in the order the
// check prints them. The book filed under no subject is entry 12 and counts as a notice, so the
// problem total is the list's size minus one.
QList<QStringList> TestCommandLine::expectedFaults()
{
    return {
        {u"TreeSound"_s, u""_s, u"schema-missing-table"_s},
        {u"Tree"_s, u"id 2"_s, u"subject-parent-missing"_s},
        {u"Tree"_s, u"id 3"_s, u"subject-own-parent"_s},
        {u"Tree"_s, u"id 4"_s, u"subject-cycle"_s},
        {u"Tree"_s, u"id 5"_s, u"subject-cycle"_s},
        {u"Tree"_s, u"id 6"_s, u"subject-below-unlisted"_s},
        {u"Tree"_s, u"id 7"_s, u"subject-parent-not-integer"_s},
        {u"TreeFilm"_s, u"rowid 2"_s, u"id-not-integer"_s},
        {u"TreeFilm"_s, u"id 31"_s, u"subject-parent-null"_s},
        {u"TreeFilm"_s, u"id 32"_s, u"title-null"_s},
        {u"book_subjects"_s, u"rowid 5"_s, u"link-missing-book"_s},
        {u"book_subjects"_s, u"rowid 6"_s, u"link-missing-subject"_s},
        {u"book_info"_s, u"id 2"_s, u"book-without-subject"_s},
        {u"book_info"_s, u"id 3"_s, u"book-under-unlisted-subjects"_s},
        {u"book_info"_s, u"id 4"_s, u"cover-missing"_s},
        {u"book_info"_s, u"id 5"_s, u"cover-undecodable"_s},
        {u"book_index"_s, u"id 101"_s, u"page-missing-book"_s},
        {u"book_index"_s, u"id 102"_s, u"title-null"_s},
        {u"Photo_info"_s, u"id 43"_s, u"item-subject-missing"_s},
        {u"Photo_info"_s, u"id 41"_s, u"item-file-missing"_s},
        {u"Photo_info"_s, u"id 42"_s, u"item-no-decoder"_s},
        {u"Photo_info"_s, u"id 44"_s, u"item-extension-null"_s},
    };
}

// Every line of standard output must split into exactly four tab fields, with a non-empty message
// last. Exit code 1 signals that problems were found.
void TestCommandLine::checkFindsEachFault()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFaultyLibrary(dir.path());

    const Run result = run({u"check"_s, u"--library"_s, dir.path()});

    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    QList<QStringList> places;
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 4);
        QVERIFY2(!fields.at(3).isEmpty(), qPrintable(line));
        places.append(fields.mid(0, 3));
    }
    QCOMPARE(places, expectedFaults());
    // A book filed under no subject is allowed, so it is only noticed.
    QVERIFY(
        lines.at(12).endsWith(u"\tnotice: filed under no subject: only the alphabetical list and search find it"_s));
    // 22 entries minus the one notice gives 21 problems; the summary names the library file by its
    // full path.
    QCOMPARE(
        result.err,
        u"ganjine check: %1 problems, 1 notice in %2/info.dat\n"_s.arg(expectedFaults().size() - 1).arg(dir.path()));
}

// In JSON, count covers the notice too, making 22, while notices counts it alone. Entry 0 is the
// missing TreeSound table, so index 1 is the subject whose parent 77 names no subject.
void TestCommandLine::checkAsJson()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFaultyLibrary(dir.path());

    const Run result = run({u"check"_s, u"--json"_s, u"--library"_s, dir.path()});

    QCOMPARE(result.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument report = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray problems = report.object().value(u"problems"_s).toArray();
    QCOMPARE(report.object().value(u"count"_s).toInt(), expectedFaults().size());
    QCOMPARE(problems.size(), expectedFaults().size());
    const QJsonObject first = problems.at(1).toObject();
    QCOMPARE(first.value(u"table"_s).toString(), u"Tree"_s);
    QCOMPARE(first.value(u"row"_s).toString(), u"id 2"_s);
    QCOMPARE(first.value(u"code"_s).toString(), u"subject-parent-missing"_s);
    QCOMPARE(first.value(u"severity"_s).toString(), u"problem"_s);
    QCOMPARE(report.object().value(u"notices"_s).toInt(), 1);
    QCOMPARE(first.value(u"message"_s).toString(),
             u"not listed, nor is the subject below it: parent_id 77 names no subject"_s);
}

void TestCommandLine::checkFindsOnlyTheDemosShowcaseFaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString demo = dir.filePath(u"demo"_s);
    // make-demo must succeed first, since the check below reads the folder it writes.
    QCOMPARE(run({u"make-demo"_s, demo}).exitCode, 0);

    const Run result = run({u"check"_s, u"--library"_s, demo});

    QCOMPARE(result.status, QProcess::NormalExit);
    // The demo shows what the viewers do with rows whose file is missing or has no name: those
    // rows, and the book filed under no subject (a notice), are all the check finds. Every
    // sound and film the demo ships is found playable, Ogg, Opus, FLAC and WebM included.
    QStringList found;
    // section keeps the first three tab fields, so the messages are left free.
    for (const QString &line : result.out.split(u'\n', Qt::SkipEmptyParts))
        found.append(line.section(u'\t', 0, 2));
    // Film 607 appears twice, once for its NULL extension and once for its missing file. That
    // makes five lines: four problems and the one notice.
    const QStringList expected = {
        u"book_info\tid 36\tbook-without-subject"_s, u"Film_info\tid 607\titem-extension-null"_s,
        u"Film_info\tid 607\titem-file-missing"_s,   u"Sound_info\tid 512\titem-file-missing"_s,
        u"Photo_info\tid 420\titem-file-missing"_s,
    };
    QCOMPARE(found, expected);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, u"ganjine check: 4 problems, 1 notice in %1/info.dat\n"_s.arg(demo));
}

// SQLite normally keeps -wal and -shm files beside a database in WAL mode while a connection is
// open. Listing hidden files too before and after shows that the check leaves neither behind.
void TestCommandLine::checkWritesNothingBesideAWalLibrary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        library.db().query(u"pragma journal_mode=wal"_s);
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s).book(1, u"گلستان"_s).file(1, 1);
        library.page(7, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(before, QStringList{u"info.dat"_s});

    const Run result = run({u"check"_s, u"--library"_s, dir.path()});

    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}

void TestCommandLine::viewerStartedAsRootTurnsTheSandboxOff()
{
    // The test runs only under effective uid 0, since otherwise the program has no reason to turn
    // the sandbox off.
    if (::geteuid() != 0)
        QSKIP("only a run as root meets the web view's sandbox check");
    QTemporaryDir dir;
    QTemporaryDir data;
    QVERIFY(dir.isValid() && data.isValid());
    {
        TinyLibrary library(dir.path());
        library.book(1, u"گلستان"_s).style(1, u"متن"_s, u"color:black"_s);
    }
    // The inherited variable is removed so the program has to decide for itself. The offscreen
    // platform lets the viewer start with no display, and anything kept under XDG_DATA_HOME lands
    // in a temporary folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_DATA_HOME"_s, data.path());
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(GANJINE_BINARY), {u"--library"_s, dir.path()});
    QVERIFY(viewer.waitForStarted());

    // The line comes before any window is made; the engine itself starts with the reader.
    QString err;
    // Each pass appends whatever standard error holds by then. Waiting ends at the first complete
    // line or when the viewer exits, and gives up after 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(viewer.readAllStandardError())).contains(u'\n')
                                 || viewer.state() == QProcess::NotRunning,
                             60000);
    // The state is taken before kill, so a viewer that had already exited fails the test, with its
    // standard error shown.
    const bool running = viewer.state() == QProcess::Running;
    viewer.kill();
    viewer.waitForFinished();

    QVERIFY2(running, qPrintable(err));
    QVERIFY2(err.startsWith(u"ganjine: started as root, so the web view runs without its sandbox "
                            "(QTWEBENGINE_DISABLE_SANDBOX=1)\n"_s),
             qPrintable(err));
}

// out is a prefix. check prints nothing on standard output, and index prints its ready line first.
void TestCommandLine::folderNamedWithBackslash_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::newRow("books") << QStringList{u"books"_s} << u"گلستان\t1\n"_s;
    QTest::newRow("search") << QStringList{u"search"_s, u"دیباچه"_s} << u"total: 1\n"_s;
    QTest::newRow("check") << QStringList{u"check"_s} << QString();
    QTest::newRow("index") << QStringList{u"index"_s} << u"search index ready: "_s;
}

// "\\" is a letter of the folder's name here: only paths stored in a library use it between folders.
void TestCommandLine::folderNamedWithBackslash()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QTemporaryDir dir;
    // The C++ literal "\\" is a single backslash, so the folder really is named 5e-lib\x.
    const QString folder = dir.filePath(u"5e-lib\\x"_s);
    QVERIFY(QDir().mkpath(folder));
    {
        TinyLibrary library(folder);
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s).book(1, u"گلستان"_s, u"png"_s).file(1, 1);
        library.page(7, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);
        library.writeFile(u"Photo/1.png"_s, TinyLibrary::encodedPicture(QImage(4, 4, QImage::Format_RGB32), "PNG"));
    }

    const Run result = run(arguments + QStringList{u"--library"_s, folder});

    QVERIFY2(result.exitCode == 0, qPrintable(result.err + result.out));
    QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
    // In the check's message the backslash is doubled, as in controlCharactersAreShown; the
    // literal "\\\\" stands for those two characters.
    if (arguments.first() == u"check")
        QVERIFY2(result.err.contains(u"no problems found in %1/info.dat"_s.arg(dir.path() + u"/5e-lib\\\\x"_s)),
                 qPrintable(result.err));
}

void TestCommandLine::messagesNameTheFolderGiven_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("said"); // on standard output or error
    // $1 is the folder above the library, $2 the program.
    const QString strange = u"\"$(printf 'a\\nb\\033[2J')\""_s;
    const QString nonUtf8 = u"\"$(printf 'lib-\\377\\376')\""_s;
    QTest::newRow("index without a library, newline and escape in the folder")
        << u"cd \"$1\" && mkdir %1 && exec \"$2\" index --library %1"_s.arg(strange)
        << u"/a\\nb\\x1b[2J/info.dat not found\n"_s;
    QTest::newRow("search without a library")
        << u"cd \"$1\" && mkdir %1 && exec \"$2\" search --library %1 x"_s.arg(strange)
        << u"/a\\nb\\x1b[2J/info.dat'"_s;
    // Copies the shared lib's info.dat into the non-UTF-8 folder and runs index from inside it,
    // with no --library.
    QTest::newRow("index in a folder that is not UTF-8")
        << u"cd \"$1\" && mkdir %1 && cd %1 && cp ../lib/info.dat . && exec \"$2\" index"_s.arg(nonUtf8)
        << u"/lib-\\xff\\xfe/"_s;
    QTest::newRow("search without a library in a folder that is not UTF-8")
        << u"cd \"$1\" && mkdir %1 && exec \"$2\" search --library %1 x"_s.arg(nonUtf8)
        << u"/lib-\\xff\\xfe/info.dat'"_s;
    QTest::newRow("export without a library in a folder that is not UTF-8")
        << u"cd \"$1\" && mkdir %1 && exec \"$2\" export --cd 1 --to . --library %1"_s.arg(nonUtf8)
        << u"/lib-\\xff\\xfe/info.dat not found"_s;
}

void TestCommandLine::messagesNameTheFolderGiven()
{
    QFETCH(QString, script);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(u"lib"_s)));
    // The TinyLibrary is a temporary, so it is destroyed at the end of this statement, before the
    // script runs.
    TinyLibrary(dir.filePath(u"lib"_s)).book(1, u"گلستان"_s).page(7, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);

    const Run result = runProgram(u"/bin/sh"_s, {u"-c"_s, script, u"sh"_s, dir.path(), QStringLiteral(GANJINE_BINARY)},
                                  dir.path(), withoutDisplayEnvironment());
    // Both streams are joined, since the rows do not agree on where the folder is named.
    const QString printed = result.out + result.err;

    QCOMPARE(result.status, QProcess::NormalExit);
    QVERIFY2(printed.contains(said), qPrintable(printed));
    // Messages must name the folder as it was given, never as a /proc/self/fd path.
    QVERIFY2(!printed.contains(u"/proc/self/fd"_s), qPrintable(printed));
    QVERIFY2(!printed.contains(u'\x1b'), qPrintable(printed));
    // One record a line: the folder's newline did not split one.
    for (const QString &line : printed.split(u'\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(u"ganjine: "_s) || line.startsWith(u"search index ready: "_s)
                     || line.startsWith(u"indexing"_s) || line.startsWith(u"total: "_s),
                 qPrintable(line));
}

void TestCommandLine::directionControlsAreShown()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        // An override that would turn the rest of the line around, an isolate, and the marks
        // and the non-joiner a Persian title needs.
        library.book(1, u"کتاب\u202eسرخ\u2067میم\u200fی\u200cها"_s);
        library.page(7, 1, u"\u202dدیباچه"_s, u"<p>متن</p>"_s, 1);
    }

    const Run books = run({u"books"_s, u"--library"_s, dir.path()});
    QCOMPARE(books.exitCode, 0);
    QCOMPARE(books.out, u"کتاب\\u202eسرخ\\u2067میم\u200fی\u200cها\t1\n"_s);

    const Run search = run({u"search"_s, u"دیباچه"_s, u"--library"_s, dir.path()});
    QCOMPARE(search.exitCode, 0);
    QVERIFY2(search.out.contains(u"\\u202dدیباچه"_s), qPrintable(search.out));
    // Searching for the raw U+202D makes sure that it is escaped, not just followed by an escaped
    // copy.
    QVERIFY(!search.out.contains(QChar(0x202d)));
}

// The found text is the start of a check line: table, empty row, code, then the message.
void TestCommandLine::libraryStatementsAreRefusedAndChecked_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("found"); // the check's line
    // The recursive query has no limit, so selecting from the view would never finish. The refusal
    // has to come from looking at the schema, not from reading the view.
    QTest::newRow("never-ending view")
        << u"create view book_info as with recursive n(x) as (select 1 union all select x + 1 from n) "
           "select x as id, '' as title, '' as pic1 from n where x < 0"_s
        << u"ganjine: The library cannot be read: its table 'book_info' is a view"_s << u"book_info\t\tschema-view\t"_s;
    QTest::newRow("trigger") << u"create trigger hold after update on Tree begin select 1; end"_s
                             << u"ganjine: The library cannot be read: its table 'Tree' carries the trigger 'hold'"_s
                             << u"Tree\t\tschema-trigger\t"_s;
}

// Refused by every command that reads the library; named by the check, which runs none of it.
void TestCommandLine::libraryStatementsAreRefusedAndChecked()
{
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s);
        // The view takes the name book_info, so the table of that name is dropped first.
        if (statement.contains(u"view book_info"))
            library.db().exec(u"drop table book_info"_s);
        library.db().exec(statement);
    }

    // Each command that reads the library must refuse it with exit code 1, a one-line reason and
    // nothing on standard output.
    for (const QStringList &arguments :
         {QStringList{u"books"_s}, QStringList{u"subjects"_s}, QStringList{u"search"_s, u"x"_s}}) {
        const Run refused = run(arguments + QStringList{u"--library"_s, dir.path()});
        QCOMPARE(refused.status, QProcess::NormalExit);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.startsWith(refusal), qPrintable(refused.err));
        QCOMPARE(refused.out, QString());
    }

    // The check reports the statement as a problem line instead of refusing the library.
    const Run check = run({u"check"_s, u"--library"_s, dir.path()});
    QCOMPARE(check.status, QProcess::NormalExit);
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.contains(found), qPrintable(check.out));
}

void TestCommandLine::unreachableDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    // :987 is a display number with no server behind it; xcb is forced while DISPLAY stays unset.
    QTest::newRow("DISPLAY naming no server") << u":987"_s << QString();
    QTest::newRow("xcb without DISPLAY") << QString() << u"xcb"_s;
}

void TestCommandLine::unreachableDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // Starts from the no-display environment and adds only what the row asks for.
    QProcessEnvironment environment = withoutDisplayEnvironment();
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s); // no line about running as root
    environment.insert(u"XDG_DATA_HOME"_s, data.path());

    const Run result =
        runProgram(QStringLiteral(GANJINE_BINARY), {u"--library"_s, m_dir.path()}, m_dir.path(), environment);

    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    // Exactly one line on standard error: the failure message, with nothing before it about
    // running as root.
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.startsWith(u"ganjine: no display: the viewer cannot connect to the display "_s),
             qPrintable(result.err));
    // When DISPLAY was set, the message quotes its value.
    if (!display.isEmpty())
        QVERIFY2(result.err.contains(u"':987'"_s), qPrintable(result.err));
}

// Runs the slots under a QCoreApplication, so the test process itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
