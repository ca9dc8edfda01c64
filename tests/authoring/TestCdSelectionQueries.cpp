/*
 * Tests CdSelectionQueries against a fresh tiny library in a temporary folder. selectionOf turns
 * CD 3's Export rows into a selection, save rewrites CD 3's rows from a selection, and itemsOf
 * lists the items of one kind. Selections and rows are compared as sorted lists of words, so a
 * mismatch prints readable text. Rows are inserted straight into Export with bound values, so text
 * ids, nulls, fractions and untrimmed parts can all be stored.
 */
#include <algorithm>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/CdSelectionQueries.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

// A row of Export as the test writes it: CD id, part and id, each as stored.
using ExportRowValues = QVariantList;

// A null QVariant of integer type; bound as a parameter, it stores NULL in the id column.
const QVariant null = QVariant(QMetaType::fromType<qint64>());

// A selection as words, sorted: "book", "Film 2", ...
QStringList describe(const CdSelection &selection)
{
    // Each item becomes its kind's name, a space and its id, so Film with id 2 gives "Film 2".
    // Sorting makes the order of kinds and ids irrelevant.
    QStringList words;
    if (selection.books)
        words << u"book"_s;
    for (auto kind = selection.items.cbegin(); kind != selection.items.cend(); ++kind) {
        for (qint64 id : kind.value())
            words << MediaKinds::name(kind.key()) + u' ' + QString::number(id);
    }
    words.sort();
    return words;
}

// Reverses describe for the tests' own words. "book" sets the collection flag; any other word is
// split at its first space into a kind name and an id.
CdSelection selectionFrom(const QStringList &words)
{
    CdSelection selection;
    for (const QString &word : words) {
        if (word == u"book"_s) {
            selection.books = true;
            continue;
        }
        MediaKind kind = MediaKind::Books;
        MediaKinds::fromName(word.section(u' ', 0, 0), &kind);
        selection.items[kind].insert(word.section(u' ', 1, 1).toLongLong());
    }
    return selection;
}

// List rows as "title id", in their order.
QStringList describe(const QList<ListRow> &rows)
{
    QStringList words;
    for (const ListRow &row : rows)
        words << row.title + u' ' + row.id;
    return words;
}

// The rows of one CD id as stored, "part|id", sorted.
QStringList storedRows(const Library &library, qint64 cdId)
{
    QSqlQuery query = library.query(u"select part, id from Export where cd_id = ?"_s, {cdId});
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + u'|' + (query.isNull(1) ? QString() : query.value(1).toString());
    rows.sort();
    return rows;
}

} // namespace

// Which Export rows a CD's checks stand for, and how saving the checks changes the rows.
class TestCdSelectionQueries : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectionOf_data();
    void selectionOf();
    void save_data();
    void save();
    void refusedSaveChangesNothing();
    void itemsOfAKindByPersianTitle();

private:
    void writeRows(const QList<ExportRowValues> &rows);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyLibrary> m_library;
};

void TestCdSelectionQueries::init()
{
    // init and cleanup run around every test function and every data row, so each row starts on an
    // empty library; the library is closed before its folder goes.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_library = std::make_unique<TinyLibrary>(m_dir->path());
}

void TestCdSelectionQueries::cleanup()
{
    m_library.reset();
    m_dir.reset();
}

void TestCdSelectionQueries::writeRows(const QList<ExportRowValues> &rows)
{
    // Each row binds CD id, part and id in that order, whatever their types.
    for (const ExportRowValues &row : rows)
        m_library->db().exec(u"insert into Export (cd_id, part, id) values (?, ?, ?)"_s, row);
}

void TestCdSelectionQueries::selectionOf_data()
{
    QTest::addColumn<QList<ExportRowValues>>("rows");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no rows") << QList<ExportRowValues>{} << QStringList{};
    // The CD 4 row is left out because only CD 3 is queried.
    QTest::newRow("the book collection and items; other CDs apart")
        << QList<ExportRowValues>{{3, u"book"_s, 0}, {3, u"Film"_s, 2}, {3, u"Photo"_s, 7}, {4, u"Film"_s, 1}}
        << QStringList{u"Film 2"_s, u"Photo 7"_s, u"book"_s};
    // The export trims the part, and "book" names the collection whatever the id.
    QTest::newRow("parts trimmed as the export reads them")
        << QList<ExportRowValues>{{3, u" book "_s, null}, {3, u"Sound "_s, 4}} << QStringList{u"Sound 4"_s, u"book"_s};
    QTest::newRow("an id stored as text is the number it reads as")
        << QList<ExportRowValues>{{3, u"Film"_s, u"007"_s}} << QStringList{u"Film 7"_s};
    // "Book" with a capital is no book for the export, and no known kind either.
    QTest::newRow("rows no check can stand for")
        << QList<ExportRowValues>{{3, u"Book"_s, 0},        {3, u"film"_s, 1},   {3, u"Film"_s, null},
                                  {3, u"Film"_s, u"abc"_s}, {3, u"Film"_s, 7.5}, {3, QString(), 5}}
        << QStringList{};
}

void TestCdSelectionQueries::selectionOf()
{
    QFETCH(QList<ExportRowValues>, rows);
    QFETCH(QStringList, expected);
    writeRows(rows);
    QCOMPARE(describe(CdSelectionQueries::selectionOf(m_library->db(), 3)), expected);
}

void TestCdSelectionQueries::save_data()
{
    QTest::addColumn<QList<ExportRowValues>>("rows");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("adds to an empty CD") << QList<ExportRowValues>{}
                                         << QStringList{u"book"_s, u"Film 1"_s, u"Sound 4"_s}
                                         << QStringList{u"Film|1"_s, u"Sound|4"_s, u"book|0"_s};
    QTest::newRow("removes what is no longer chosen")
        << QList<ExportRowValues>{{3, u"book"_s, 0}, {3, u"Film"_s, 2}, {3, u"Photo"_s, 7}} << QStringList{u"Film 2"_s}
        << QStringList{u"Film|2"_s};
    QTest::newRow("rows still chosen stay as written")
        << QList<ExportRowValues>{{3, u" Film "_s, 2}, {3, u"book "_s, null}} << QStringList{u"Film 2"_s, u"book"_s}
        << QStringList{u" Film |2"_s, u"book |"_s};
    // Two copies of the same film, and two book rows that differ only by spaces, are all removed
    // when nothing is chosen.
    QTest::newRow("every copy of an item no longer chosen goes")
        << QList<ExportRowValues>{{3, u"Film"_s, 2}, {3, u"Film"_s, 2}, {3, u" book"_s, 0}, {3, u"book"_s, 0}}
        << QStringList{} << QStringList{};
    // Rows that stand for no check are neither removed nor counted as chosen, and Photo 7 is added
    // beside them.
    QTest::newRow("rows no check stands for stay")
        << QList<ExportRowValues>{{3, u"Book"_s, 0}, {3, u"Film"_s, null}} << QStringList{u"Photo 7"_s}
        << QStringList{u"Book|0"_s, u"Film|"_s, u"Photo|7"_s};
}

void TestCdSelectionQueries::save()
{
    QFETCH(QList<ExportRowValues>, rows);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);
    writeRows(rows);
    // CD 4 holds the same film and book rows, so a save that touched other CDs would show in the
    // last compare.
    writeRows({{4, u"Film"_s, 2}, {4, u"book"_s, 0}});

    CdSelectionQueries::save(m_library->db(), 3, selectionFrom(chosen));

    QCOMPARE(storedRows(m_library->db(), 3), expected);
    QCOMPARE(storedRows(m_library->db(), 4), (QStringList{u"Film|2"_s, u"book|0"_s}));
}

void TestCdSelectionQueries::refusedSaveChangesNothing()
{
    writeRows({{3, u"Film"_s, 2}, {3, u"book"_s, 0}});
    // The engine refuses the last of the changes, after a removal and an insert went through.
    m_library->db().exec(u"create trigger refuse before insert on Export when new.id = 99 "
                         "begin select raise(abort, 'refused by the library'); end"_s);

    // The save throws LibraryError, and CD 3 keeps both its original rows exactly, so the earlier
    // removal and insert are undone along with the refused insert.
    QVERIFY_THROWS_EXCEPTION(LibraryError,
                             CdSelectionQueries::save(m_library->db(), 3, selectionFrom({u"Film 1"_s, u"Film 99"_s})));
    QCOMPARE(storedRows(m_library->db(), 3), (QStringList{u"Film|2"_s, u"book|0"_s}));
    // The connection is usable afterwards: no transaction was left open.
    CdSelectionQueries::save(m_library->db(), 3, selectionFrom({u"Film 1"_s}));
    QCOMPARE(storedRows(m_library->db(), 3), QStringList{u"Film|1"_s});
}

void TestCdSelectionQueries::itemsOfAKindByPersianTitle()
{
    // The films are inserted with ids 5, 2, 9 but come back ordered by title, giving ids 2, 9, 5;
    // Sound has no items and gives an empty list.
    m_library->item(MediaKind::Film, 5, u"یادگار"_s, 1)
        .item(MediaKind::Film, 2, u"آبشار"_s, 1)
        .item(MediaKind::Film, 9, u"پل"_s, 1)
        .item(MediaKind::Photo, 3, u"ماه"_s, 1);

    QCOMPARE(describe(CdSelectionQueries::itemsOf(m_library->db(), MediaKind::Film)),
             (QStringList{u"آبشار 2"_s, u"پل 9"_s, u"یادگار 5"_s}));
    QCOMPARE(describe(CdSelectionQueries::itemsOf(m_library->db(), MediaKind::Photo)), QStringList{u"ماه 3"_s});
    QVERIFY(CdSelectionQueries::itemsOf(m_library->db(), MediaKind::Sound).isEmpty());
}

QTEST_GUILESS_MAIN(TestCdSelectionQueries)
#include "TestCdSelectionQueries.moc"
