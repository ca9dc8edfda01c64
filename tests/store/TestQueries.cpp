/*
 * Runs each read and write of the store on small libraries built by TinyLibrary in a fresh
 * temporary folder for every data row. init makes the folder and the library, and cleanup drops
 * the library and then the folder. fillBooks gives several tests the same subjects, book links,
 * details and pages. titlesOf, idsOf and fieldsOf flatten results into string lists, so QCOMPARE
 * shows both order and content. Further tests cover row id parsing and LibraryConnection, which
 * opens a closed library again on the next library() call and throws LibraryError when it cannot.
 */
#include <memory>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/BookQueries.h"
#include "store/Library.h"
#include "store/LibraryConnection.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
#include "store/RowId.h"
#include "store/StyleQueries.h"
#include "store/SubjectQueries.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

// Registers MediaKind with the meta-type system so it can be a QTest data column in subjects_data
// and mediaItems_data and be read back with QFETCH.
Q_DECLARE_METATYPE(MediaKind)

namespace {

// Keeps the row order, so comparisons of its result also check the order of the rows.
QStringList titlesOf(const QList<ListRow> &rows)
{
    QStringList titles;
    for (const ListRow &row : rows)
        titles << row.title;
    return titles;
}

QStringList idsOf(const QList<ListRow> &rows)
{
    QStringList ids;
    for (const ListRow &row : rows)
        ids << row.id;
    return ids;
}

// Fields come in a fixed order (id, title, author, translator, publisher, year, isbn, volumes,
// description, pic1), which every expected list in book_data and writtenRowsReadBack follows; only
// id needs QString::number here.
QStringList fieldsOf(const BookRecord &book)
{
    return {QString::number(book.id), book.title, book.author, book.translator,
            book.publisher,           book.year,  book.isbn,   book.volumes,
            book.description,         book.pic1};
}

// Subjects: ادبیات(1) with شعر(2) and نثر(4) below it, تاریخ(5), and an empty فلسفه(6).
// Books are filed out of id order, and one book is filed twice.
void fillBooks(TinyLibrary &library)
{
    // Each call returns the TinyLibrary, so the calls chain. file takes the book first and the
    // subject second. Book 2 is filed under subjects 1, 2 and 5, and under subject 1 it comes
    // before book 1. The orders in booksOfSubject_data depend on this order of calls.
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 1, u"شعر"_s)
        .subject(MediaKind::Books, 4, 1, u"نثر"_s)
        .subject(MediaKind::Books, 5, 0, u"تاریخ"_s)
        .subject(MediaKind::Books, 6, 0, u"فلسفه"_s)
        .mixedLetterFormBooks()
        .file(2, 1)
        .file(1, 1)
        .file(1, 2)
        .file(2, 2)
        .file(3, 4)
        .file(4, 5)
        .file(2, 5)
        .file(99, 5); // a link to a book that is not there
    // Only book 1 gets details; books 3 and 4 keep NULL details, which book_data expects to read
    // as empty text.
    library.bookDetails(1, u"سعدی"_s, u"ندارد"_s, u"امیرکبیر"_s, u"1390"_s, u"964-00-0000-1"_s, 2,
                        u"حکایت‌ها"_s);
    // Pages are added out of id order, and the last argument is their priority, so pages_data can
    // tell ordering by priority from ordering by id. Page 22 gets a null QVariant of string type
    // as its title and a null QString as its content.
    library.page(12, 1, u"باب دوم"_s, u"<p>دوم</p>"_s, 2)
        .page(11, 1, u"باب اول"_s, u"<p>اول</p>"_s, 1)
        .page(13, 1, u"باب سوم"_s, u"<p>سوم</p>"_s, 3)
        .page(21, 2, u"آغاز"_s, u"<p>آغاز</p>"_s, 1)
        .page(22, 2, QVariant(QMetaType::fromType<QString>()), QString(), 2);
}

} // namespace

// Every statement of the store, run on tiny libraries made in the test.
class TestQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void alphabetical_data();
    void alphabetical();
    void equalTitlesAreAllListed();
    void booksOfSubject_data();
    void booksOfSubject();
    void book_data();
    void book();
    void pages_data();
    void pages();
    void page_data();
    void page();
    void subjects_data();
    void subjects();
    void mediaItems_data();
    void mediaItems();
    void booksAreNoMediaItems();
    void itemIdsAsStored_data();
    void itemIdsAsStored();
    void stylesInTheOrderTheyCome();
    void writtenRowsReadBack();
    void valuesAreNeverPartOfTheStatement();
    void rowId_data();
    void rowId();
    void connectionReopensAfterClose();
    void connectionThatCannotReopenReportsIt();

private:
    // Gives the Library held by the fixture, so the store's statements run on the same file that
    // TinyLibrary writes.
    const Library &db() const { return m_library->db(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyLibrary> m_library;
};

// Runs before every data row: each row gets a new folder and library and never sees another row's
// inserts.
void TestQueries::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Fails the current row before a library is made in a folder that could not be created.
    QVERIFY(m_dir->isValid());
    m_library = std::make_unique<TinyLibrary>(m_dir->path());
}

void TestQueries::cleanup()
{
    // The library goes before its folder, as in the other test classes.
    m_library.reset();
    m_dir.reset();
}

void TestQueries::alphabetical_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    // Arabic ي and ك sort as their Persian forms.
    QTest::newRow("Persian order") << true
                                   << QStringList{u"بوستان"_s, u"دیوان حافظ"_s,   u"كليله و دمنه"_s, u"کوه و کویر"_s,
                                                  u"گلستان"_s, u"يزد در تاریخ"_s, u"یوسف و زلیخا"_s}
                                   << QStringList{u"2"_s, u"5"_s, u"3"_s, u"6"_s, u"1"_s, u"4"_s, u"7"_s};
    // With no books the read gives an empty list and no error.
    QTest::newRow("no books") << false << QStringList() << QStringList();
}

void TestQueries::alphabetical()
{
    QFETCH(bool, filled);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    // Only the filled row adds the seven books; the other row reads a book table with no rows.
    if (filled)
        m_library->mixedLetterFormBooks();
    // alphabetical returns a ListRows, and toList turns it into the QList that the helpers take.
    const QList<ListRow> rows = BookQueries::alphabetical(db()).toList();
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

void TestQueries::equalTitlesAreAllListed()
{
    // Books 1 and 3 share a title, and book 2 sorts before them.
    m_library->book(1, u"گلستان"_s).book(2, u"بوستان"_s).book(3, u"گلستان"_s);
    const QList<ListRow> rows = BookQueries::alphabetical(db()).toList();
    QCOMPARE(titlesOf(rows), (QStringList{u"بوستان"_s, u"گلستان"_s, u"گلستان"_s}));
    // The order of two equal titles is left open: the ids after the first row are sorted before
    // the comparison, so either 1,3 or 3,1 passes.
    QStringList equal = idsOf(rows).mid(1);
    equal.sort();
    QCOMPARE(equal, (QStringList{u"1"_s, u"3"_s}));
}

void TestQueries::booksOfSubject_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    // No order is asked for: the books come as they were filed.
    QTest::newRow("filed out of id order")
        << qint64(1) << QStringList{u"بوستان"_s, u"گلستان"_s} << QStringList{u"2"_s, u"1"_s};
    QTest::newRow("a book in two subjects, here")
        << qint64(2) << QStringList{u"گلستان"_s, u"بوستان"_s} << QStringList{u"1"_s, u"2"_s};
    // Book 99 is filed under subject 5 but does not exist, so only two rows come back, in the
    // order of filing: 4, then 2.
    QTest::newRow("and there; a link to no book")
        << qint64(5) << QStringList{u"يزد در تاریخ"_s, u"بوستان"_s} << QStringList{u"4"_s, u"2"_s};
    QTest::newRow("subject without books") << qint64(6) << QStringList() << QStringList();
    // Subject -1 and subject 77 both give an empty list and no error.
    QTest::newRow("the no-result row's id") << qint64(-1) << QStringList() << QStringList();
    QTest::newRow("no such subject") << qint64(77) << QStringList() << QStringList();
}

void TestQueries::booksOfSubject()
{
    QFETCH(qint64, subject);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    fillBooks(*m_library);
    const QList<ListRow> rows = BookQueries::ofSubject(db(), subject);
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

void TestQueries::book_data()
{
    QTest::addColumn<qint64>("bookId");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("every detail") << qint64(1)
                                  << QStringList{u"1"_s,
                                                 u"گلستان"_s,
                                                 u"سعدی"_s,
                                                 u"ندارد"_s,
                                                 u"امیرکبیر"_s,
                                                 u"1390"_s,
                                                 u"964-00-0000-1"_s,
                                                 u"2"_s,
                                                 u"حکایت‌ها"_s,
                                                 u"png"_s};
    QTest::newRow("NULL details read empty")
        << qint64(3) << QStringList{u"3"_s, u"كليله و دمنه"_s, {}, {}, {}, {}, {}, {}, {}, {}};
    // Old libraries keep the year and the volumes as numbers.
    QTest::newRow("numbers read as text")
        << qint64(4) << QStringList{u"4"_s, u"يزد در تاریخ"_s, {}, {}, {}, u"1375"_s, {}, u"3"_s, {}, {}};
    QTest::newRow("no such book") << qint64(99) << QStringList();
}

void TestQueries::book()
{
    QFETCH(qint64, bookId);
    QFETCH(QStringList, fields);

    fillBooks(*m_library);
    // Both updates run after fillBooks and before the read. Book 1 gets a pic1 value, and book 4
    // gets a year stored as the integer 1375 and a volume count stored as the real 3.0, which must
    // read back as "1375" and "3".
    db().exec(u"update book_info set pic1='png' where id=1"_s);
    db().exec(u"update book_info set pub_year=1375, vol_num=3.0 where id=4"_s);
    const std::optional<BookRecord> book = BookQueries::book(db(), bookId);
    // An empty expected list stands for "no such book", so the optional must be empty exactly
    // then.
    QCOMPARE(book.has_value(), !fields.isEmpty());
    if (book)
        QCOMPARE(fieldsOf(*book), fields);
}

void TestQueries::pages_data()
{
    QTest::addColumn<qint64>("bookId");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    // Pages 12, 11 and 13 were added with priorities 2, 1 and 3; ordering by priority gives 11,
    // 12, 13.
    QTest::newRow("by priority, not by id")
        << qint64(1) << QStringList{u"باب اول"_s, u"باب دوم"_s, u"باب سوم"_s} << QStringList{u"11"_s, u"12"_s, u"13"_s};
    QTest::newRow("NULL title reads empty")
        << qint64(2) << QStringList{u"آغاز"_s, QString()} << QStringList{u"21"_s, u"22"_s};
    QTest::newRow("book without pages") << qint64(3) << QStringList() << QStringList();
}

void TestQueries::pages()
{
    QFETCH(qint64, bookId);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    fillBooks(*m_library);
    const QList<ListRow> rows = BookQueries::pages(db(), bookId);
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

void TestQueries::page_data()
{
    QTest::addColumn<qint64>("bookId");
    QTest::addColumn<qint64>("pageId");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");

    QTest::newRow("page of the book") << qint64(1) << qint64(12) << true << u"باب دوم"_s << u"<p>دوم</p>"_s;
    QTest::newRow("NULL title and content") << qint64(2) << qint64(22) << true << QString() << QString();
    // Page 21 exists but belongs to book 2, so asking for it with book 1 finds nothing: both ids
    // must match.
    QTest::newRow("page of another book") << qint64(1) << qint64(21) << false << QString() << QString();
    QTest::newRow("no such page") << qint64(1) << qint64(14) << false << QString() << QString();
}

void TestQueries::page()
{
    QFETCH(qint64, bookId);
    QFETCH(qint64, pageId);
    QFETCH(bool, found);
    QFETCH(QString, title);
    QFETCH(QString, content);

    fillBooks(*m_library);
    const std::optional<PageRecord> page = BookQueries::page(db(), bookId, pageId);
    QCOMPARE(page.has_value(), found);
    if (!page)
        return;
    QCOMPARE(page->id, pageId);
    QCOMPARE(page->bookId, bookId);
    QCOMPARE(page->title, title);
    QCOMPARE(page->content, content);
}

void TestQueries::subjects_data()
{
    QTest::addColumn<MediaKind>("kind");
    // One row per media kind, named after its subject table, so subjects runs once for each kind.
    for (MediaKind kind : MediaKinds::all())
        QTest::newRow(qPrintable(MediaKinds::subjectTable(kind))) << kind;
}

void TestQueries::subjects()
{
    QFETCH(MediaKind, kind);

    // Another kind's table holds rows too: only the asked one is read.
    const MediaKind other = kind == MediaKind::Photo ? MediaKind::Film : MediaKind::Photo;
    m_library->subject(other, 50, 0, u"آب"_s);
    // Subjects are added out of id order and out of title order, so the result's order comes from
    // the read alone.
    m_library->subject(kind, 3, 1, u"نثر"_s)
        .subject(kind, 1, 0, u"ادبیات"_s)
        .subject(kind, 2, 1, u"شعر"_s)
        .subject(kind, 4, 0, u"كتاب"_s)
        .subject(kind, 5, 0, u"تاریخ"_s);
    // A parent that is no number names no subject.
    db().exec(u"insert into %1 (id, parent_id, title) values (6, 'x', ?)"_s.arg(MediaKinds::subjectTable(kind)),
              {u"بی‌پدر"_s});

    const QList<SubjectRecord> table = SubjectQueries::all(db(), kind);
    QStringList rows;
    for (const SubjectRecord &subject : table)
        rows << u"%1/%2/%3"_s.arg(subject.id).arg(subject.parentId).arg(subject.title);
    // Persian order, whatever the level; Arabic ك sorts as Persian ک.
    QCOMPARE(rows, (QStringList{u"1/0/ادبیات"_s, u"5/0/تاریخ"_s, u"2/1/شعر"_s, u"4/0/كتاب"_s, u"3/1/نثر"_s}));
}

void TestQueries::mediaItems_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::newRow("films") << MediaKind::Film;
    QTest::newRow("sounds") << MediaKind::Sound;
    QTest::newRow("photos") << MediaKind::Photo;
}

void TestQueries::mediaItems()
{
    QFETCH(MediaKind, kind);

    // The same choice of the other kind as in subjects, so other never equals kind.
    const MediaKind other = kind == MediaKind::Photo ? MediaKind::Film : MediaKind::Photo;
    // Item 300 of the other kind is also under subject 10; it must neither be listed nor found by
    // item(kind, 300).
    m_library->item(other, 300, u"دیگر"_s, 10, u".x"_s);
    // The arguments are id, title, subject, extension and description. Item 101 is under subject
    // 11, so subject 10 lists only 100 and 102, and item 100 is given no extension.
    m_library->item(kind, 102, u"کویر"_s, 10, u".avi"_s, u"شرح"_s)
        .item(kind, 100, u"دریا"_s, 10)
        .item(kind, 101, u"کوه"_s, 11, u"jpg"_s);
    // Item 100's description is set to NULL directly, so bare checks that NULL reads as an empty
    // QString.
    db().exec(u"update %1 set description=NULL where id=100"_s.arg(MediaKinds::itemTable(kind)));

    // In the order the rows come: no order is asked for.
    const QList<ListRow> rows = MediaQueries::ofSubject(db(), kind, 10);
    QCOMPARE(titlesOf(rows), (QStringList{u"دریا"_s, u"کویر"_s}));
    QCOMPARE(idsOf(rows), (QStringList{u"100"_s, u"102"_s}));
    QVERIFY(MediaQueries::ofSubject(db(), kind, 12).isEmpty());
    // Subject 12, which has no items, and the id -1 both give an empty list.
    QVERIFY(MediaQueries::ofSubject(db(), kind, -1).isEmpty());

    const std::optional<MediaItemRecord> item = MediaQueries::item(db(), kind, 102);
    QVERIFY(item);
    QCOMPARE(item->title, u"کویر"_s);
    QCOMPARE(item->extension, u".avi"_s);
    QCOMPARE(item->subjectId, qint64(10));
    QCOMPARE(item->description, u"شرح"_s);
    const std::optional<MediaItemRecord> bare = MediaQueries::item(db(), kind, 100);
    QVERIFY(bare);
    QCOMPARE(bare->extension, QString());
    QCOMPARE(bare->description, QString());
    QVERIFY(!MediaQueries::item(db(), kind, 300));
}

void TestQueries::booksAreNoMediaItems()
{
    // MediaKind::Books is refused by both media calls with LibraryError; the macro fails if
    // nothing is thrown or another type is.
    QVERIFY_THROWS_EXCEPTION(LibraryError, MediaQueries::ofSubject(db(), MediaKind::Books, 1));
    QVERIFY_THROWS_EXCEPTION(LibraryError, MediaQueries::item(db(), MediaKind::Books, 1));
}

// Ids are whole numbers: a row whose id a library stored as 7.0, "7" or "007" is the item 7,
// found by that number, carried by the list as "7" and filed as "7" + extension.
void TestQueries::itemIdsAsStored_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("subject");
    QTest::addColumn<QStringList>("listed"); // the ids the list of subject 3 carries
    QTest::addColumn<QString>("file");       // the item 7's file below the base folder; empty: no item 7

    // Three column sets for Photo_info: a typed integer key, a text id, and no declared types.
    // SQLite's type affinity decides how "007" is stored in each: the integer key turns it into 7,
    // and the other two keep the text.
    const QString typed = u"id INTEGER PRIMARY KEY, title TEXT, extension TEXT, subject_id INTEGER, description TEXT"_s;
    const QString textIds = u"id TEXT, title TEXT, extension TEXT, subject_id INTEGER, description TEXT"_s;
    const QString untyped = u"id, title, extension, subject_id, description"_s;
    const QVariant three(3);
    // Expected path below the library for subject 3, item 7 and the stored extension ".jpg",
    // written with backslashes.
    const QString photo7 = u"Photo\\3\\7.jpg"_s;
    QTest::newRow("7") << typed << QVariant(7) << three << QStringList{u"7"_s} << photo7;
    QTest::newRow("007 in an integer column is stored as 7")
        << typed << QVariant(u"007"_s) << three << QStringList{u"7"_s} << photo7;
    QTest::newRow("007 in a text column") << textIds << QVariant(u"007"_s) << three << QStringList{u"7"_s} << photo7;
    QTest::newRow("007 in a column without a type")
        << untyped << QVariant(u"007"_s) << three << QStringList{u"7"_s} << photo7;
    QTest::newRow("text 7 in a column without a type")
        << untyped << QVariant(u"7"_s) << three << QStringList{u"7"_s} << photo7;
    QTest::newRow("7.0") << untyped << QVariant(7.0) << three << QStringList{u"7"_s} << photo7;
    // 7.5 and 7abc are not whole numbers: the list carries the stored value as text, item 7 is not
    // found, and the empty file marks that.
    QTest::newRow("7.5 is no id") << untyped << QVariant(7.5) << three << QStringList{u"7.5"_s} << QString();
    QTest::newRow("7abc is no id") << untyped << QVariant(u"7abc"_s) << three << QStringList{u"7abc"_s} << QString();
    // A subject stored as text is missed by the list's statement, as the check reports.
    QTest::newRow("subject stored as 03") << untyped << QVariant(7) << QVariant(u"03"_s) << QStringList() << photo7;
    // A NULL subject puts the expected path under folder 0.
    QTest::newRow("NULL subject: no subject's folder")
        << untyped << QVariant(7) << QVariant() << QStringList() << u"Photo\\0\\7.jpg"_s;
}

void TestQueries::itemIdsAsStored()
{
    QFETCH(QString, columns);
    QFETCH(QVariant, id);
    QFETCH(QVariant, subject);
    QFETCH(QStringList, listed);
    QFETCH(QString, file);

    // The table is made anew with the row's columns, so the insert below meets that row's column
    // types.
    db().exec(u"drop table Photo_info"_s);
    db().exec(u"create table Photo_info (%1)"_s.arg(columns));
    // The id and the subject are bound with the QVariant type the row gives, so the column's
    // affinity decides what is stored.
    db().exec(u"insert into Photo_info (id, title, extension, subject_id) values (?, 'لاله', '.jpg', ?)"_s,
              {id, subject});
    // Both 7.jpg and 007.jpg exist in folder 3, holding "7" and "007", so reading the found file
    // shows which name the path used.
    m_library->writeFile(u"Photo/3/7.jpg"_s, "7").writeFile(u"Photo/3/007.jpg"_s, "007");

    QCOMPARE(idsOf(MediaQueries::ofSubject(db(), MediaKind::Photo, 3)), listed);
    const std::optional<MediaItemRecord> item = MediaQueries::item(db(), MediaKind::Photo, 7);
    QCOMPARE(item.has_value(), !file.isEmpty());
    if (!item)
        return;
    QCOMPARE(item->id, qint64(7));
    QCOMPARE(item->title, u"لاله"_s);
    QCOMPARE(LibraryPaths::mediaFileInLibrary(MediaKind::Photo, item->subjectId, item->id, item->extension), file);
    // Only subject 3 has files on disk; the NULL-subject row checks the path as text only.
    if (item->subjectId == 3) {
        // mediaFile joins the base folder with the item's place; reading "7" shows that the id was
        // written as 7, not as 007.
        QFile found(
            LibraryPaths::mediaFile(m_dir->path(), MediaKind::Photo, item->subjectId, item->id, item->extension));
        QVERIFY(found.open(QIODevice::ReadOnly));
        QCOMPARE(found.readAll(), QByteArray("7"));
    }
}

void TestQueries::stylesInTheOrderTheyCome()
{
    m_library->style(12, u"درشت"_s, u"font-size:14px"_s)
        .style(3, u"رنگی"_s, u"color:red"_s)
        .style(7, u"ساده"_s, QVariant(QMetaType::fromType<QString>()));
    // The expected list is read straight from styles with no order asked for, so the check is that
    // StyleQueries::all keeps the order in which the table gives its rows.
    QStringList expected;
    QSqlQuery rows = db().query(u"select id, title, format from styles"_s);
    while (rows.next())
        expected << u"%1/%2/%3"_s.arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
    QStringList read;
    for (const StyleRecord &style : StyleQueries::all(db()))
        read << u"%1/%2/%3"_s.arg(style.id).arg(style.title, style.format);
    QCOMPARE(read, expected);
    QVERIFY(read.contains(u"7/ساده/"_s));
    QCOMPARE(read.size(), 3);
}

void TestQueries::writtenRowsReadBack()
{
    // Each write goes through a store call and is read back through store calls: one Sound subject
    // and item, book 8 with a few fields, book 8 filed under subject 1, a page and a style.
    SubjectQueries::insert(db(), MediaKind::Sound, {20, 0, u"موسیقی"_s});
    MediaQueries::insert(db(), MediaKind::Sound, {200, u"سه‌تار"_s, u".wav"_s, 20, {}});
    BookQueries::insert(db(), {8, u"الفبا"_s, u"نویسنده"_s, {}, {}, u"1400"_s, {}, u"2"_s, {}, {}});
    // Book 8 is filed under subject 1, which is why ofSubject(db(), 1) lists only 8 below.
    BookQueries::file(db(), 8, 1);
    BookQueries::insertPage(db(), {31, 8, u"آغاز"_s, u"<p>متن</p>"_s, 10});
    StyleQueries::insert(db(), {4, u"ریز"_s, u"font-size:9px"_s});

    QCOMPARE(SubjectQueries::all(db(), MediaKind::Sound).size(), 1);
    QCOMPARE(idsOf(MediaQueries::ofSubject(db(), MediaKind::Sound, 20)), QStringList{u"200"_s});
    QCOMPARE(idsOf(BookQueries::ofSubject(db(), 1)), QStringList{u"8"_s});
    QCOMPARE(fieldsOf(*BookQueries::book(db(), 8)),
             (QStringList{u"8"_s, u"الفبا"_s, u"نویسنده"_s, {}, {}, u"1400"_s, {}, u"2"_s, {}, {}}));
    QCOMPARE(BookQueries::page(db(), 8, 31)->content, u"<p>متن</p>"_s);
    QCOMPARE(StyleQueries::all(db()).first().format, u"font-size:9px"_s);

    // What was not given is stored as NULL, not as empty text; numbers as numbers.
    QSqlQuery nulls = db().query(u"select translator is null, isbn is null, typeof(vol_num) from book_info"_s);
    QVERIFY(nulls.next());
    QCOMPARE(nulls.value(0).toInt(), 1);
    QCOMPARE(nulls.value(1).toInt(), 1);
    // vol_num was given as the text "2" in the record, yet typeof reports integer.
    QCOMPARE(nulls.value(2).toString(), u"integer"_s);
    QSqlQuery description = db().query(u"select description is null from Sound_info"_s);
    QVERIFY(description.next());
    QCOMPARE(description.value(0).toInt(), 1);
}

void TestQueries::valuesAreNeverPartOfTheStatement()
{
    // The title holds quotes, a semicolon and a second statement; the checks below read it back
    // unchanged, which holds only if it was bound as a value.
    const QString hostile = u"کتاب'); drop table book_info; --"_s;
    BookQueries::insert(db(), {1, hostile, {}, {}, {}, {}, {}, {}, {}, {}});
    BookQueries::insertPage(db(), {2, 1, u"' or 1=1 --"_s, u"<p>'\"</p>"_s, 1});
    // The list still holds exactly that one title, so book_info is still there and no extra rows
    // matched.
    QCOMPARE(titlesOf(BookQueries::alphabetical(db()).toList()), QStringList{hostile});
    QCOMPARE(BookQueries::book(db(), 1)->title, hostile);
    QCOMPARE(titlesOf(BookQueries::pages(db(), 1)), QStringList{u"' or 1=1 --"_s});
    QCOMPARE(BookQueries::page(db(), 1, 2)->content, u"<p>'\"</p>"_s);
}

void TestQueries::rowId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isId");
    QTest::addColumn<qint64>("id");

    // Leading zeros are accepted and dropped ("007" gives 7), and -1 and values beyond 32 bits
    // parse; empty text, a file name with a slash and an extension, and letters give no value.
    QTest::newRow("decimal") << u"12"_s << true << qint64(12);
    QTest::newRow("leading zeros") << u"007"_s << true << qint64(7);
    QTest::newRow("no-result id") << u"-1"_s << true << qint64(-1);
    QTest::newRow("large") << u"9000000000"_s << true << qint64(9000000000);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("photo file name") << u"1/300.jpg"_s << false << qint64(0);
    QTest::newRow("words") << u"abc"_s << false << qint64(0);
}

void TestQueries::rowId()
{
    QFETCH(QString, text);
    QFETCH(bool, isId);
    QFETCH(qint64, id);

    // The leading :: calls the free function, because this class's slot is also named rowId.
    const std::optional<qint64> read = ::rowId(text);
    QCOMPARE(read.has_value(), isId);
    if (read)
        QCOMPARE(*read, id);
}

void TestQueries::connectionReopensAfterClose()
{
    // The fixture writes seven books, so the read after reopening has rows to count.
    m_library->mixedLetterFormBooks();
    const QString path = m_dir->filePath(u"info.dat"_s);
    LibraryConnection connection;
    QVERIFY(!connection.isOpen());
    connection.open(path);
    QVERIFY(connection.isOpen());
    // path() reports the path given to open.
    QCOMPARE(connection.path(), path);

    connection.close();
    QVERIFY(!connection.isOpen());
    // The next reader opens it again on the same file.
    QCOMPARE(BookQueries::alphabetical(connection.library()).size(), 7);
    // Calling library() on a closed connection leaves it open afterwards.
    QVERIFY(connection.isOpen());
    QCOMPARE(connection.library().path(), path);
}

void TestQueries::connectionThatCannotReopenReportsIt()
{
    // A connection never given a path throws on library().
    LibraryConnection never;
    QVERIFY_THROWS_EXCEPTION(LibraryError, never.library());

    const QString path = m_dir->filePath(u"info.dat"_s);
    LibraryConnection connection;
    connection.open(path);
    connection.close();
    // The fixture's own library is closed first, so nothing still holds the file when it is
    // removed.
    m_library->close();
    QVERIFY(QFile::remove(path));
    // QFAIL runs only if library() returns normally; the catch checks that the message names the
    // missing file's path.
    try {
        connection.library();
        QFAIL("a library that has gone was opened");
    } catch (const LibraryError &failure) {
        QVERIFY2(failure.message().contains(path), qPrintable(failure.message()));
    }
    // After the failed reopen the connection stays closed.
    QVERIFY(!connection.isOpen());
}

QTEST_GUILESS_MAIN(TestQueries)
#include "TestQueries.moc"
