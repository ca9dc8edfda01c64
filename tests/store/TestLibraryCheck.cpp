/*
 * Runs checkLibrary over a small clean library, made by fillClean in a fresh temporary folder.
 * Each test first damages it through TinyLibrary or raw SQL, then compares the findings by table,
 * row label and code. The check's options accept only the jpg, avi and wav suffixes, and count a
 * cover as a picture only when it starts with PICTURE, which matches what fillClean writes.
 * Several tests feed the same subject tables to loadSubjectList and require the check's unlisted
 * subjects to be exactly those the list leaves out. Others cover long cycles, how item files are
 * found and named, and committed rows still in the WAL file.
 */
#include <functional>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "logic/SubjectListBuilder.h"
#include "store/Library.h"
#include "store/LibraryCheck.h"
#include "store/MediaKind.h"
#include "store/RowId.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

// Lets MediaKind values go in a QTest data column.
Q_DECLARE_METATYPE(MediaKind)

namespace {

using Damage = std::function<void(TinyLibrary &)>;
// A subject table's rows, each its id and its parent id as a library may store them.
using SubjectCells = QList<QPair<QVariant, QVariant>>;

// Moves a table's rows into a table declared anew, as libraries made by other tools declare them.
void redeclare(TinyLibrary &library, const QString &table, const QString &columns, const QString &copied = u"*"_s)
{
    Library &db = library.db();
    // Rows are copied through the copied column list, all columns by default, so a new declaration
    // may leave columns out. The old table is then dropped and the new one takes its name.
    db.exec(u"create table redeclared (%1)"_s.arg(columns));
    // Copied rows get fresh rowids from 1 in select order, which the rowid labels expected in
    // oneFaultEach count on.
    db.exec(u"insert into redeclared select %1 from %2"_s.arg(copied, table));
    db.exec(u"drop table %1"_s.arg(table));
    db.exec(u"alter table redeclared rename to %1"_s.arg(table));
}

// A small library the check finds nothing wrong with: every subject reachable, every book
// filed under one, every page in a book, every media file and cover where the viewer looks.
void fillClean(TinyLibrary &library)
{
    // Book 1's cover at Photo/1.jpg and each item file at kind/subject/id plus extension are
    // written where the check looks. The pictures begin with PICTURE, so the picture test in check
    // accepts them.
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 1, u"شعر"_s)
        .subject(MediaKind::Film, 30, 0, u"مستند"_s)
        .subject(MediaKind::Sound, 20, 0, u"آواز"_s)
        .subject(MediaKind::Photo, 40, 0, u"طبیعت"_s)
        .book(1, u"گلستان"_s, u"jpg"_s)
        .book(2, u"بوستان"_s)
        .file(1, 2)
        .file(2, 1)
        .page(100, 1, u"باب اول"_s, u"<p>متن</p>"_s, 1)
        .page(101, 2, u"باب دوم"_s, u"<p>متن</p>"_s, 1)
        .item(MediaKind::Film, 31, u"فیلم"_s, 30, u".avi"_s)
        .item(MediaKind::Sound, 21, u"آواز"_s, 20, u".wav"_s)
        .item(MediaKind::Photo, 41, u"گل"_s, 40, u".jpg"_s)
        .style(1, u"متن"_s, u"color:black"_s)
        .writeFile(u"Photo/1.jpg"_s, "PICTURE")
        .writeFile(u"Film/30/31.avi"_s, "RIFF")
        .writeFile(u"Sound/20/21.wav"_s, "RIFF")
        .writeFile(u"Photo/40/41.jpg"_s, "PICTURE");
}

void item(TinyLibrary &library, MediaKind kind, qint64 id, qint64 subject, const QVariant &extension)
{
    // Inserts straight into the kind's item table with title x. The extension can therefore be any
    // value, NULL included via a null QVariant, and no file is written.
    library.db().exec(
        u"insert into %1 (id, title, extension, subject_id) values (?, 'x', ?, ?)"_s.arg(MediaKinds::itemTable(kind)),
        {id, extension, subject});
}

QList<QStringList> placesOf(const QList<LibraryProblem> &problems)
{
    // Reduces each finding to table, row label and code, in the check's order, so a whole expected
    // list compares at once.
    QList<QStringList> places;
    for (const LibraryProblem &problem : problems)
        places.append({problem.table, problem.row, problem.code});
    return places;
}

} // namespace

// The check as the viewer's reader would want it: every fault found where it is, with the
// reason, and nothing reported in a sound library.
class TestLibraryCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneFaultEach_data();
    void oneFaultEach();
    void cleanLibraryReportsNothingAndCountsToTheEnd();
    void listedSubjectsAreTheSubjectListsOwn();
    void checkAndListAgree_data();
    void checkAndListAgree();
    void longCycleIsShortened();
    void itemFilesAsTheViewersNameThem_data();
    void itemFilesAsTheViewersNameThem();
    void pendingWalIsNoticed();

private:
    QList<LibraryProblem> check(const Damage &damage);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyLibrary> m_library;
};

void TestLibraryCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_library = std::make_unique<TinyLibrary>(m_dir->path());
    fillClean(*m_library);
}

void TestLibraryCheck::cleanup()
{
    m_library.reset();
    m_dir.reset();
}

QList<LibraryProblem> TestLibraryCheck::check(const Damage &damage)
{
    // An empty Damage leaves the clean library as it is.
    if (damage)
        damage(*m_library);
    LibraryCheckOptions options;
    options.mediaBaseDir = m_dir->path();
    options.hasDecoder = [](MediaKind, const QString &suffix) {
        // Only jpg, avi and wav have a decoder here, so the .xyz item in oneFaultEach finds none.
        return QStringList{u"jpg"_s, u"avi"_s, u"wav"_s}.contains(suffix);
    };
    options.decodesAsPicture = [](const QString &file) {
        QFile picture(file);
        // A file counts as a picture only if it opens and starts with the seven bytes PICTURE, so
        // a cover holding garbage fails.
        return picture.open(QIODevice::ReadOnly) && picture.read(7) == "PICTURE";
    };
    return checkLibrary(m_library->db(), options);
}

void TestLibraryCheck::oneFaultEach_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QList<QStringList>>("expected");

    using P = QStringList;
    // Each row applies one damage and lists the findings expected, in the order the check reports
    // them. Rows are labelled id N for integer ids and rowid N otherwise.
    QTest::newRow("missing table") << Damage([](TinyLibrary &l) { l.db().exec(u"drop table TreeSound"_s); })
                                   << QList<P>{{u"TreeSound"_s, u""_s, u"schema-missing-table"_s}};
    QTest::newRow("missing column") << Damage([](TinyLibrary &l) {
        redeclare(l, u"Photo_info"_s,
                  u"id INTEGER PRIMARY KEY, title TEXT NOT NULL, subject_id INTEGER, description TEXT"_s,
                  u"id, title, subject_id, description"_s);
    }) << QList<P>{{u"Photo_info"_s, u""_s, u"schema-missing-column"_s}};
    // A TEXT id column is a schema finding. The one styles row then holds its id as text and is
    // labelled by its rowid.
    QTest::newRow("column of another type, id stored as text")
        << Damage([](TinyLibrary &l) { redeclare(l, u"styles"_s, u"id TEXT, title TEXT, format TEXT"_s); })
        << QList<P>{{u"styles"_s, u""_s, u"schema-column-type"_s}, {u"styles"_s, u"rowid 1"_s, u"id-as-text"_s}};
    // Subject 9's NULL parent is one finding, and subject 10 below it is reported as unlisted.
    QTest::newRow("NULL parent, and the subject below it")
        << Damage([](TinyLibrary &l) {
               redeclare(l, u"Tree"_s, u"id INTEGER PRIMARY KEY, parent_id INTEGER, title TEXT NOT NULL"_s);
               l.subject(MediaKind::Books, 9, 0, u"بی‌پدر"_s).subject(MediaKind::Books, 10, 9, u"زیر آن"_s);
               l.db().exec(u"update Tree set parent_id = NULL where id = 9"_s);
           })
        << QList<P>{{u"Tree"_s, u"id 9"_s, u"subject-parent-null"_s},
                    {u"Tree"_s, u"id 10"_s, u"subject-below-unlisted"_s}};
    QTest::newRow("parent that is not a whole number")
        << Damage([](TinyLibrary &l) { l.db().exec(u"insert into Tree values (11, 'x9', 'الف')"_s); })
        << QList<P>{{u"Tree"_s, u"id 11"_s, u"subject-parent-not-integer"_s}};
    QTest::newRow("own parent") << Damage([](TinyLibrary &l) { l.subject(MediaKind::Books, 12, 12, u"خود"_s); })
                                << QList<P>{{u"Tree"_s, u"id 12"_s, u"subject-own-parent"_s}};
    QTest::newRow("cycle, and a subject hanging from it")
        << Damage([](TinyLibrary &l) {
               l.subject(MediaKind::Books, 13, 14, u"الف"_s)
                   .subject(MediaKind::Books, 14, 13, u"ب"_s)
                   .subject(MediaKind::Books, 15, 14, u"ج"_s);
           })
        << QList<P>{{u"Tree"_s, u"id 13"_s, u"subject-cycle"_s},
                    {u"Tree"_s, u"id 14"_s, u"subject-cycle"_s},
                    {u"Tree"_s, u"id 15"_s, u"subject-below-unlisted"_s}};
    QTest::newRow("parent that names no subject")
        << Damage([](TinyLibrary &l) { l.subject(MediaKind::Books, 16, 77, u"یتیم"_s); })
        << QList<P>{{u"Tree"_s, u"id 16"_s, u"subject-parent-missing"_s}};
    QTest::newRow("id that is not a whole number")
        << Damage([](TinyLibrary &l) {
               // Without INTEGER PRIMARY KEY the id is a plain column. The two clean rows get
               // rowids 1 and 2, so the text id x9 is rowid 3, and subject 17 under x9 has a
               // parent that is not a whole number.
               redeclare(l, u"Tree"_s, u"id INTEGER, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL"_s);
               l.db().exec(u"insert into Tree values ('x9', 0, 'الف')"_s);
               l.db().exec(u"insert into Tree values (17, 'x9', 'ب')"_s);
           })
        << QList<P>{{u"Tree"_s, u"rowid 3"_s, u"id-not-integer"_s},
                    {u"Tree"_s, u"id 17"_s, u"subject-parent-not-integer"_s}};
    // Id -1 is reported as reserved. The book is filed under subject 1, so no other finding joins
    // it.
    QTest::newRow("reserved id") << Damage([](TinyLibrary &l) { l.book(-1, u"منفی"_s).file(-1, 1); })
                                 << QList<P>{{u"book_info"_s, u"id -1"_s, u"id-reserved"_s}};
    QTest::newRow("two rows with one id") << Damage([](TinyLibrary &l) {
        redeclare(l, u"Photo_info"_s,
                  u"id INTEGER, title TEXT NOT NULL, extension TEXT, subject_id INTEGER, description TEXT"_s);
        // Photo 41 is inserted a second time, and the duplicate is labelled by id and rowid
        // together.
        item(l, MediaKind::Photo, 41, 40, u".jpg"_s);
    }) << QList<P>{{u"Photo_info"_s, u"id 41 (rowid 2)"_s, u"id-duplicate"_s}};
    QTest::newRow("NULL link") << Damage([](TinyLibrary &l) {
        redeclare(l, u"book_subjects"_s, u"book_id INTEGER, subject_id INTEGER"_s);
        l.db().exec(u"insert into book_subjects values (NULL, 1)"_s);
    }) << QList<P>{{u"book_subjects"_s, u"rowid 3"_s, u"id-null"_s}};
    QTest::newRow("book filed under no subject") << Damage([](TinyLibrary &l) { l.book(3, u"تنها"_s); })
                                                 << QList<P>{{u"book_info"_s, u"id 3"_s, u"book-without-subject"_s}};
    // Subject 16's missing parent hides it, and book 3, filed only there, is reported as well.
    QTest::newRow("book filed only under a subject no list shows")
        << Damage(
               [](TinyLibrary &l) { l.subject(MediaKind::Books, 16, 77, u"یتیم"_s).book(3, u"گمشده"_s).file(3, 16); })
        << QList<P>{{u"Tree"_s, u"id 16"_s, u"subject-parent-missing"_s},
                    {u"book_info"_s, u"id 3"_s, u"book-under-unlisted-subjects"_s}};
    QTest::newRow("link to a missing book") << Damage([](TinyLibrary &l) { l.file(99, 1); })
                                            << QList<P>{{u"book_subjects"_s, u"rowid 3"_s, u"link-missing-book"_s}};
    QTest::newRow("link to a missing subject")
        << Damage([](TinyLibrary &l) { l.file(2, 88); })
        << QList<P>{{u"book_subjects"_s, u"rowid 3"_s, u"link-missing-subject"_s}};
    QTest::newRow("page of a missing book")
        << Damage([](TinyLibrary &l) { l.page(102, 99, u"سرگردان"_s, u"<p/>"_s, 1); })
        << QList<P>{{u"book_index"_s, u"id 102"_s, u"page-missing-book"_s}};
    // Page 103 belongs to book 1; only its NULL title is wrong.
    QTest::newRow("NULL page title") << Damage([](TinyLibrary &l) { l.page(103, 1, QVariant(), u"<p/>"_s, 2); })
                                     << QList<P>{{u"book_index"_s, u"id 103"_s, u"title-null"_s}};
    QTest::newRow("NULL subject title") << Damage([](TinyLibrary &l) {
        redeclare(l, u"TreeFilm"_s, u"id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT"_s);
        l.db().exec(u"insert into TreeFilm values (32, 30, NULL)"_s);
    }) << QList<P>{{u"TreeFilm"_s, u"id 32"_s, u"title-null"_s}};
    QTest::newRow("media file missing") << Damage([](TinyLibrary &l) { item(l, MediaKind::Film, 32, 30, u".avi"_s); })
                                        << QList<P>{{u"Film_info"_s, u"id 32"_s, u"item-file-missing"_s}};
    QTest::newRow("NULL extension") << Damage([](TinyLibrary &l) {
        // The file exists without an extension, so only the NULL extension is reported.
        item(l, MediaKind::Sound, 22, 20, QVariant());
        l.writeFile(u"Sound/20/22"_s, "RIFF");
    }) << QList<P>{{u"Sound_info"_s, u"id 22"_s, u"item-extension-null"_s}};
    QTest::newRow("extension no decoder reads") << Damage([](TinyLibrary &l) {
        // The .xyz item has its file but no decoder in the check's options.
        item(l, MediaKind::Film, 33, 30, u".xyz"_s);
        l.writeFile(u"Film/30/33.xyz"_s, "????");
    }) << QList<P>{{u"Film_info"_s, u"id 33"_s, u"item-no-decoder"_s}};
    QTest::newRow("item under a subject no list shows")
        << Damage([](TinyLibrary &l) {
               l.subject(MediaKind::Photo, 42, 77, u"یتیم"_s);
               item(l, MediaKind::Photo, 43, 42, u".jpg"_s);
               l.writeFile(u"Photo/42/43.jpg"_s, "PICTURE");
           })
        << QList<P>{{u"TreePhoto"_s, u"id 42"_s, u"subject-parent-missing"_s},
                    {u"Photo_info"_s, u"id 43"_s, u"item-under-unlisted-subject"_s}};
    QTest::newRow("item under a missing subject") << Damage([](TinyLibrary &l) {
        // Subject 404 does not exist. The file is written where such a subject would place it, so
        // only the subject is reported.
        item(l, MediaKind::Photo, 44, 404, u".jpg"_s);
        l.writeFile(u"Photo/404/44.jpg"_s, "PICTURE");
    }) << QList<P>{{u"Photo_info"_s, u"id 44"_s, u"item-subject-missing"_s}};
    // Book 4 names a png cover that was never written.
    QTest::newRow("cover missing") << Damage([](TinyLibrary &l) { l.book(4, u"بی‌جلد"_s, u"png"_s).file(4, 1); })
                                   << QList<P>{{u"book_info"_s, u"id 4"_s, u"cover-missing"_s}};
    QTest::newRow("cover that is not a picture") << Damage([](TinyLibrary &l) {
        l.book(5, u"جلد خراب"_s, u"jpg"_s).file(5, 1).writeFile(u"Photo/5.jpg"_s, "garbage");
    }) << QList<P>{{u"book_info"_s, u"id 5"_s, u"cover-undecodable"_s}};
    // Files that are no regular files: the viewer takes them as missing and says why.
    QTest::newRow("cover that is a FIFO") << Damage([](TinyLibrary &l) {
        l.book(6, u"جلد لوله"_s, u"jpg"_s).file(6, 1);
        ::mkfifo(QFile::encodeName(l.folder() + u"/Photo/6.jpg"_s).constData(), 0644);
    }) << QList<P>{{u"book_info"_s, u"id 6"_s, u"file-refused"_s}};
    // Reading the link's target would never end; it is reported as refused instead.
    QTest::newRow("photo that is a link to /dev/zero") << Damage([](TinyLibrary &l) {
        item(l, MediaKind::Photo, 45, 40, u".jpg"_s);
        QFile::link(u"/dev/zero"_s, l.folder() + u"/Photo/40/45.jpg"_s);
    }) << QList<P>{{u"Photo_info"_s, u"id 45"_s, u"file-refused"_s}};
    QTest::newRow("film that is a folder") << Damage([](TinyLibrary &l) {
        item(l, MediaKind::Film, 32, 30, u".avi"_s);
        QDir().mkpath(l.folder() + u"/Film/30/32.avi"_s);
    }) << QList<P>{{u"Film_info"_s, u"id 32"_s, u"file-refused"_s}};
    // Named from the schema, never run: the view below would count for ever.
    QTest::newRow("table that is a never-ending view") << Damage([](TinyLibrary &l) {
        l.db().exec(u"drop table book_index"_s);
        l.db().exec(u"create view book_index as with recursive n(x) as (select 1 union all select x + 1 from n) "
                    "select x as id, 1 as book_id, '' as title, '' as content, 1 as priority from n where x < 0"_s);
    }) << QList<P>{{u"book_index"_s, QString(), u"schema-view"_s}};
    QTest::newRow("table with a trigger") << Damage([](TinyLibrary &l) {
        // A trigger on Tree is reported against Tree with no row label.
        l.db().exec(u"create trigger hold after update on Tree begin select 1; end"_s);
    }) << QList<P>{{u"Tree"_s, QString(), u"schema-trigger"_s}};
}

void TestLibraryCheck::oneFaultEach()
{
    QFETCH(Damage, damage);
    QFETCH(QList<QStringList>, expected);

    const QList<LibraryProblem> problems = check(damage);

    // The whole list must match: no extra findings, and in this order.
    QCOMPARE(placesOf(problems), expected);
    for (const LibraryProblem &problem : problems) {
        QVERIFY2(!problem.message.isEmpty(), qPrintable(problem.code));
        QVERIFY2(!problem.message.contains(u'\n'), qPrintable(problem.message));
        // The format allows a book under no subject; everything else hides or breaks something.
        QCOMPARE(problem.severity == LibraryProblem::Severity::Notice, problem.code == u"book-without-subject");
    }
}

void TestLibraryCheck::cleanLibraryReportsNothingAndCountsToTheEnd()
{
    QList<QPair<qint64, qint64>> steps;
    LibraryCheckOptions options;
    options.mediaBaseDir = m_dir->path();
    // Progress is recorded as (done, total) pairs.
    options.progress = [&steps](qint64 done, qint64 total) { steps.append({done, total}); };

    // Default options apart from the media folder and progress; the clean library still reports
    // nothing.
    QCOMPARE(checkLibrary(m_library->db(), options), QList<LibraryProblem>());

    QVERIFY(!steps.isEmpty());
    const qint64 total = steps.first().second;
    QVERIFY(total > 0);
    // Every report keeps the first report's total, done never goes back, and the last report
    // reaches the total.
    for (qsizetype i = 1; i < steps.size(); ++i) {
        QCOMPARE(steps[i].second, total);
        QVERIFY(steps[i].first >= steps[i - 1].first);
    }
    QCOMPARE(steps.last().first, total);
}

void TestLibraryCheck::listedSubjectsAreTheSubjectListsOwn()
{
    // A tree with every fault at once: what the check calls unlisted is exactly what the
    // browsers' subject list leaves out.
    TinyLibrary &l = *m_library;
    l.subject(MediaKind::Photo, 50, 40, u"زیر"_s)
        .subject(MediaKind::Photo, 51, 50, u"زیرتر"_s)
        .subject(MediaKind::Photo, 52, 53, u"دور"_s)
        .subject(MediaKind::Photo, 53, 52, u"دور"_s)
        .subject(MediaKind::Photo, 54, 53, u"آویخته"_s)
        .subject(MediaKind::Photo, 55, 55, u"خود"_s)
        .subject(MediaKind::Photo, 56, 999, u"یتیم"_s)
        .subject(MediaKind::Photo, 57, 56, u"نوه"_s)
        .subject(MediaKind::Photo, 0, 0, u"صفر"_s)
        .subject(MediaKind::Photo, 58, 0, u"بالا"_s);
    // Subject 59's parent is the text x9, which is no whole number.
    l.db().exec(u"insert into TreePhoto values (59, 'x9', 'متن')"_s);
    // A parent id with a fraction names no subject, however near a real one it lies.
    l.db().exec(u"insert into TreePhoto values (60, 58.25, 'نیم')"_s);

    const QList<LibraryProblem> problems = check({});

    QSet<QString> unlisted;
    for (const LibraryProblem &problem : problems) {
        // Every subject-* finding on TreePhoto counts as unlisted, keyed by its row label.
        if (problem.table == u"TreePhoto" && problem.code.startsWith(u"subject-"))
            unlisted.insert(problem.row);
    }
    QSet<QString> listed;
    for (const SubjectRow &row : loadSubjectList(l.db(), MediaKind::Photo))
        listed.insert(u"id "_s + row.id);
    QSet<QString> every;
    QSqlQuery ids = l.db().query(u"select id from TreePhoto"_s);
    while (ids.next())
        every.insert(u"id "_s + ids.value(0).toString());
    // The unlisted set must equal all stored ids minus those loadSubjectList returns. Subject 0
    // with parent 0 and subject 58 are top level and listed, and 50 and 51 hang listed below 40.
    QCOMPARE(unlisted, every - listed);
    QCOMPARE(unlisted,
             (QSet<QString>{u"id 52"_s, u"id 53"_s, u"id 54"_s, u"id 55"_s, u"id 56"_s, u"id 57"_s, u"id 59"_s,
                            u"id 60"_s}));
}

// The same odd tables through the check and through the browsers' subject list: the rows the
// check says no list shows (a subject-* finding, or an id that names no subject) are exactly
// the rows the list leaves out. Rows are told apart by their rowid, the one key every row has.
void TestLibraryCheck::checkAndListAgree_data()
{
    QTest::addColumn<SubjectCells>("rows");
    QTest::addColumn<QList<qint64>>("unlisted"); // rowids, from 1 in the order of rows

    const QVariant null;
    const auto text = [](const char *value) { return QVariant(QString::fromLatin1(value)); };
    QTest::newRow("cycle, and a subject hanging from it")
        << SubjectCells{{1, 0}, {2, 3}, {3, 2}, {4, 3}} << QList<qint64>{2, 3, 4};
    QTest::newRow("its own parent, and its child") << SubjectCells{{1, 0}, {5, 5}, {6, 5}} << QList<qint64>{2, 3};
    QTest::newRow("missing parent, and its child") << SubjectCells{{1, 0}, {7, 99}, {8, 7}} << QList<qint64>{2, 3};
    QTest::newRow("parent 58.25 is no id, 58.0 is 58")
        << SubjectCells{{58, 0}, {60, 58.25}, {61, 60}, {62, 58.0}} << QList<qint64>{2, 3};
    QTest::newRow("text ids: numbers are ids, words are not")
        << SubjectCells{{text("12"), 0}, {13, text("12")}, {text("x9"), 0}, {14, text("x9")}, {text("x8"), 12}}
        << QList<qint64>{3, 4, 5};
    QTest::newRow("text with leading zeros is the number")
        << SubjectCells{{text("007"), 0}, {8, 7}, {9, text("07")}, {10, text("0x7")}} << QList<qint64>{4};
    QTest::newRow("NULL id and NULL parent")
        << SubjectCells{{null, 0}, {20, null}, {21, 20}, {22, 0}} << QList<qint64>{1, 2, 3};
    QTest::newRow("id 0 at the top and below a subject")
        << SubjectCells{{0, 0}, {1, 0}, {2, 1}, {5, 0}, {0, 5}, {3, 0}} << QList<qint64>{};
    QTest::newRow("no top level at all") << SubjectCells{{1, 2}, {2, 1}, {3, 4}} << QList<qint64>{1, 2, 3};
    SubjectCells chain;
    for (qint64 id = 1; id <= 40; ++id)
        chain.append({id, id - 1});
    chain.append({41, 41});
    QTest::newRow("a chain deeper than the indentation goes") << chain << QList<qint64>{41};
}

void TestLibraryCheck::checkAndListAgree()
{
    QFETCH(SubjectCells, rows);
    QFETCH(QList<qint64>, unlisted);

    Library &db = m_library->db();
    db.exec(u"drop table TreePhoto"_s);
    // Without column types, every value stays as it was stored.
    db.exec(u"create table TreePhoto (id, parent_id, title)"_s);
    for (const auto &[id, parent] : rows)
        db.exec(u"insert into TreePhoto (id, parent_id, title) values (?, ?, 'x')"_s, {id, parent});

    QHash<QString, qint64> rowidOfLabel;
    QMultiHash<qint64, qint64> rowidsOfNumber;
    QSet<qint64> every;
    // typeof tells integer ids from ids stored as text, real or NULL.
    QSqlQuery stored = db.query(u"select rowid, id, typeof(id) from TreePhoto"_s);
    while (stored.next()) {
        const qint64 rowid = stored.value(0).toLongLong();
        every.insert(rowid);
        // Every row can be named by its rowid; only integer ids also by id N, matching the labels
        // the check uses.
        rowidOfLabel.insert(u"rowid %1"_s.arg(rowid), rowid);
        if (stored.value(2).toString() == u"integer")
            rowidOfLabel.insert(u"id %1"_s.arg(stored.value(1).toLongLong()), rowid);
        // Rows whose id wholeNumber turns into a number are indexed by it. Several rows may share
        // one number.
        if (const std::optional<qint64> number = wholeNumber(stored.value(1)))
            rowidsOfNumber.insert(*number, rowid);
    }

    QSet<qint64> unlistedByCheck;
    for (const LibraryProblem &problem : check({})) {
        if (problem.table != u"TreePhoto")
            continue;
        // A subject-* finding, a non-integer id or a NULL id each marks its row as unlisted.
        if (problem.code.startsWith(u"subject-") || problem.code == u"id-not-integer" || problem.code == u"id-null") {
            QVERIFY2(rowidOfLabel.contains(problem.row), qPrintable(problem.row));
            unlistedByCheck.insert(rowidOfLabel.value(problem.row));
        }
    }
    QSet<qint64> listedByList;
    for (const SubjectRow &row : loadSubjectList(db, MediaKind::Photo)) {
        // List rows with id -1 are not matched to stored rows.
        if (row.id == u"-1")
            continue;
        // A listed id marks every row stored under that number as listed, such as both rows with
        // id 0.
        const QList<qint64> rowids = rowidsOfNumber.values(row.id.toLongLong());
        listedByList.unite(QSet<qint64>(rowids.begin(), rowids.end()));
    }

    // The check's unlisted rows must be the complement of what the list shows, and must equal the
    // expected rowids.
    QCOMPARE(unlistedByCheck, every - listedByList);
    QCOMPARE(unlistedByCheck, QSet<qint64>(unlisted.begin(), unlisted.end()));
}

void TestLibraryCheck::longCycleIsShortened()
{
    // Subjects 60 to 79 each point to the next, and 79 back to 60: one cycle of 20.
    for (int id = 60; id < 80; ++id)
        m_library->subject(MediaKind::Sound, id, id == 79 ? 60 : id + 1, u"حلقه"_s);
    const QList<LibraryProblem> problems = check({});
    // One finding per subject in the cycle, and nothing else.
    QCOMPARE(problems.size(), 20);
    // The message names the first three ids, then the count, then the return to 60.
    QCOMPARE(problems.first().message,
             u"not listed: its parents go round in a cycle: 60 → 61 → 62 → … (20 subjects) → 60"_s);
    for (const LibraryProblem &problem : problems)
        QCOMPARE(problem.code, u"subject-cycle"_s);
}

// The check looks for an item's file where the photo viewer and the player look, and names it
// below the media folder. Ids stored as text count as the number they read as.
void TestLibraryCheck::itemFilesAsTheViewersNameThem_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("fileWritten");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("film there") << MediaKind::Film << QVariant(32) << u"Film/30/32.avi"_s << QStringList();
    QTest::newRow("film missing") << MediaKind::Film << QVariant(32) << QString()
                                  << QStringList{u"file missing: Film/30/32.avi"_s};
    // The file is found even though its extension differs in case from the stored .jpg.
    QTest::newRow("file name in other case")
        << MediaKind::Photo << QVariant(45) << u"Photo/40/45.JPG"_s << QStringList();
    QTest::newRow("photo 7 stored as 7") << MediaKind::Photo << QVariant(7) << u"Photo/40/7.jpg"_s << QStringList();
    QTest::newRow("photo 7 stored as text 007, file named by the number")
        << MediaKind::Photo << QVariant(u"007"_s) << u"Photo/40/7.jpg"_s << QStringList();
    // The file is looked for under the number 7, so a file named 007.jpg, as stored, leaves 7.jpg
    // missing.
    QTest::newRow("photo 7 stored as text 007, file named as stored")
        << MediaKind::Photo << QVariant(u"007"_s) << u"Photo/40/007.jpg"_s
        << QStringList{u"file missing: Photo/40/7.jpg"_s};
    // An id that is no number gives no item-file-missing finding.
    QTest::newRow("an id that is no number names no file")
        << MediaKind::Photo << QVariant(u"x9"_s) << QString() << QStringList();
}

void TestLibraryCheck::itemFilesAsTheViewersNameThem()
{
    QFETCH(MediaKind, kind);
    QFETCH(QVariant, id);
    QFETCH(QString, fileWritten);
    QFETCH(QStringList, messages);

    const QString table = MediaKinds::itemTable(kind);
    // Films use subject 30 and photos subject 40, both present in the clean library.
    const qint64 subject = kind == MediaKind::Film ? 30 : 40;
    const QList<LibraryProblem> problems = check([&](TinyLibrary &l) {
        // Untyped columns keep the id exactly as given, text 007 included.
        redeclare(l, table, u"id, title, extension, subject_id, description"_s);
        l.db().exec(u"insert into %1 (id, title, extension, subject_id) values (?, 'x', ?, ?)"_s.arg(table),
                    {id, kind == MediaKind::Film ? u".avi"_s : u".jpg"_s, subject});
        if (!fileWritten.isEmpty())
            l.writeFile(fileWritten, "PICTURE");
    });
    QStringList seen;
    for (const LibraryProblem &problem : problems) {
        // Only the file-missing messages are compared; other findings for these rows are ignored.
        if (problem.code == u"item-file-missing")
            seen.append(problem.message);
    }
    QCOMPARE(seen, messages);
}

// Rows committed but still in the WAL file are lost to a copy made without it.
void TestLibraryCheck::pendingWalIsNoticed()
{
    // WAL mode with automatic checkpoints off keeps the committed book in info.dat-wal rather than
    // in info.dat.
    m_library->db().query(u"pragma journal_mode=wal"_s);
    m_library->db().query(u"pragma wal_autocheckpoint=0"_s);
    m_library->book(8, u"تازه"_s).file(8, 1);
    // The WAL file must hold data, or the test would prove nothing.
    QVERIFY(QFileInfo(m_dir->filePath(u"info.dat-wal"_s)).size() > 0);

    const QList<LibraryProblem> problems = check({});

    // The finding is on the WAL file itself, with no row, and it is only a Notice.
    QCOMPARE(placesOf(problems), (QList<QStringList>{{u"info.dat-wal"_s, QString(), u"wal-pending"_s}}));
    QCOMPARE(problems.first().severity, LibraryProblem::Severity::Notice);
}

QTEST_GUILESS_MAIN(TestLibraryCheck)
#include "TestLibraryCheck.moc"
