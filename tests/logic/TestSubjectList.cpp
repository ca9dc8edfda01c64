/*
 * Tests the subject list: buildSubjectList turns records into display rows whose title is indented
 * eight spaces per level and whose id is the record id as text, recordFrom decides how raw column
 * values become records, and loadSubjectList reads one kind's table from a Library and builds the
 * same list. The tests backed by a library share one temporary library, made on the first call to
 * library() and dropped by cleanup after each test, so each starts from fresh tables. Whenever
 * nothing can be listed, the result is the single no-result row.
 */
#include <memory>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "logic/SubjectListBuilder.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "store/NoResultRow.h"
#include "SubjectQueryPerSubject.h"
#include "SubjectTreeGenerator.h"

using namespace Qt::StringLiterals;

using SubjectTable = QList<SubjectRecord>;
Q_DECLARE_METATYPE(SubjectTable)
Q_DECLARE_METATYPE(SubjectRecord)

namespace {

QString indent(int levels)
{
    // Eight spaces per level: indent(3) is the 24 spaces the depth-three row spells out.
    return QString(8 * levels, u' ');
}

QStringList titlesOf(const QList<SubjectRow> &rows)
{
    QStringList titles;
    for (const SubjectRow &row : rows)
        titles.append(row.title);
    return titles;
}

QStringList idsOf(const QList<SubjectRow> &rows)
{
    QStringList ids;
    for (const SubjectRow &row : rows)
        ids.append(row.id);
    return ids;
}

// The one row every empty result is compared with, id -1; emptyTableGivesNoResultRow also checks
// it against kNoResultTitle and kNoResultId.
const QStringList noResultTitles{u"هيچ موردي يافت نشد"_s};
const QStringList noResultIds{u"-1"_s};

} // namespace

class TestSubjectList : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void build_data();
    void build();
    void longChainIsWalkedWithoutRecursion();
    void listedRowsAreSteppedOver_data();
    void listedRowsAreSteppedOver();
    void recordFrom_data();
    void recordFrom();

    void loadsInPersianOrder();
    void loadsTableOfKind_data();
    void loadsTableOfKind();
    void emptyTableGivesNoResultRow();
    void equalTitlesAreBothListed();
    void nullTitleAndNullParent();
    void oddValuesInALibrary_data();
    void oddValuesInALibrary();
    void matchesQueryPerSubjectBuild();

private:
    // A tiny library, made on first use so that the tests of the pure builder need none.
    Library &library();
    void insert(MediaKind kind, qint64 id, const QVariant &parentId, const QVariant &title);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;
};

// The library file lives inside the temporary directory, so both are created together and only
// when a test first asks for them.
Library &TestSubjectList::library()
{
    if (!m_library) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_library = Library::create(m_dir->filePath(u"info.dat"_s));
    }
    return *m_library;
}

void TestSubjectList::cleanup()
{
    // The library is released before its directory is deleted, since the database file sits inside
    // that directory.
    m_library.reset();
    m_dir.reset();
}

void TestSubjectList::insert(MediaKind kind, qint64 id, const QVariant &parentId, const QVariant &title)
{
    // The table name comes from the kind and the values are bound, so a null QVariant can be
    // passed for the parent or the title.
    library().exec(u"insert into %1 (id, parent_id, title) values (?, ?, ?)"_s.arg(MediaKinds::subjectTable(kind)),
                   {id, parentId, title});
}

// Tables are given in the order the engine sorted them by title.
void TestSubjectList::build_data()
{
    QTest::addColumn<SubjectTable>("table");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    // Depth first: each subject's children follow it at once, in table order, so D (under B) comes
    // before C, and E only after all of A's subtree.
    QTest::newRow("A with B and C, B with D, then E")
        << SubjectTable{{1, 0, u"A"_s}, {2, 1, u"B"_s}, {3, 1, u"C"_s}, {4, 2, u"D"_s}, {5, 0, u"E"_s}}
        << QStringList{u"A"_s, indent(1) + u"B"_s, indent(2) + u"D"_s, indent(1) + u"C"_s, u"E"_s}
        << QStringList{u"1"_s, u"2"_s, u"4"_s, u"3"_s, u"5"_s};
    QTest::newRow("the same in Persian")
        << SubjectTable{{1, 0, u"ادبیات"_s}, {2, 1, u"داستان"_s}, {3, 1, u"شعر"_s}, {4, 2, u"رمان"_s}, {5, 0, u"هنر"_s}}
        << QStringList{u"ادبیات"_s, indent(1) + u"داستان"_s, indent(2) + u"رمان"_s, indent(1) + u"شعر"_s, u"هنر"_s}
        << QStringList{u"1"_s, u"2"_s, u"4"_s, u"3"_s, u"5"_s};
    QTest::newRow("depth three has 24 spaces")
        << SubjectTable{{7, 0, u"علوم"_s}, {8, 7, u"فیزیک"_s}, {9, 8, u"نور"_s}, {10, 9, u"لیزر"_s}}
        << QStringList{u"علوم"_s, indent(1) + u"فیزیک"_s, indent(2) + u"نور"_s, u"                        لیزر"_s}
        << QStringList{u"7"_s, u"8"_s, u"9"_s, u"10"_s};
    // The leading blanks, the tab and U+0001 go, as do the trailing CR, LF and space, while the
    // two spaces between the words stay; the row below still gets its indent after trimming.
    QTest::newRow("blanks and control characters trimmed, inner ones kept")
        << SubjectTable{{1, 0, u"  \t\u0001تاریخ  ایران\r\n "_s}, {2, 1, u"   قاجار"_s}}
        << QStringList{u"تاریخ  ایران"_s, indent(1) + u"قاجار"_s} << QStringList{u"1"_s, u"2"_s};
    // U+00A0 survives at both ends of the title.
    QTest::newRow("no-break space is not a blank")
        << SubjectTable{{1, 0, u"\u00A0فقه\u00A0"_s}} << QStringList{u"\u00A0فقه\u00A0"_s} << QStringList{u"1"_s};
    // Rows 9 and 4 share a title and keep their table order, and 9's children 6 and 5 follow it
    // before 4 is listed.
    QTest::newRow("equal titles keep the engine's order")
        << SubjectTable{{9, 0, u"فقه"_s}, {4, 0, u"فقه"_s}, {6, 9, u"اصول"_s}, {5, 9, u"اصول"_s}}
        << QStringList{u"فقه"_s, indent(1) + u"اصول"_s, indent(1) + u"اصول"_s, u"فقه"_s}
        << QStringList{u"9"_s, u"6"_s, u"5"_s, u"4"_s};
    // Row 2 names parent 99, which is not in the table, so neither it nor its child 3 appears.
    QTest::newRow("orphans and their children not listed")
        << SubjectTable{{1, 0, u"الف"_s}, {2, 99, u"ب"_s}, {3, 2, u"پ"_s}, {4, 1, u"ت"_s}}
        << QStringList{u"الف"_s, indent(1) + u"ت"_s} << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("empty table") << SubjectTable{} << noResultTitles << noResultIds;
    // Without a row whose parent is 0 nothing is reachable from the top, and the no-result row is
    // returned.
    QTest::newRow("no top level") << SubjectTable{{1, 5, u"الف"_s}, {2, 1, u"ب"_s}} << noResultTitles << noResultIds;
    QTest::newRow("cycle alone") << SubjectTable{{1, 2, u"الف"_s}, {2, 1, u"ب"_s}} << noResultTitles << noResultIds;
    // Rows 2 and 3 are each other's parent and never reachable from parent 0, so only 1 is listed.
    QTest::newRow("cycle beside a tree") << SubjectTable{{1, 0, u"الف"_s}, {2, 3, u"ب"_s}, {3, 2, u"پ"_s}}
                                         << QStringList{u"الف"_s} << QStringList{u"1"_s};
    // Row 0 has parent 0 and so is top level; it is listed once, and the other top-level rows are
    // not repeated as its children, so 1 stays at level 0 with 2 under it.
    QTest::newRow("top-level subject with id 0")
        << SubjectTable{{2, 1, u"دو"_s}, {0, 0, u"صفر"_s}, {1, 0, u"یک"_s}}
        << QStringList{u"صفر"_s, u"یک"_s, indent(1) + u"دو"_s} << QStringList{u"0"_s, u"1"_s, u"2"_s};
    // Row 0 sits under 5; its own children would be the rows with parent 0, which are already top
    // level, so after ب the list goes on with پ at level 0.
    QTest::newRow("subject with id 0 below a top-level one")
        << SubjectTable{{5, 0, u"الف"_s}, {0, 5, u"ب"_s}, {6, 0, u"پ"_s}}
        << QStringList{u"الف"_s, indent(1) + u"ب"_s, u"پ"_s} << QStringList{u"5"_s, u"0"_s, u"6"_s};
    // A null title shows as a null string at top level and as only the indent below.
    QTest::newRow("null title shows empty") << SubjectTable{{1, 0, QString()}, {2, 1, QString()}}
                                            << QStringList{QString(), indent(1)} << QStringList{u"1"_s, u"2"_s};
}

void TestSubjectList::build()
{
    QFETCH(SubjectTable, table);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    const QList<SubjectRow> rows = buildSubjectList(table).toList();
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

// A recursive walk would overflow the stack on this chain. Indentation stops growing at the cap.
void TestSubjectList::longChainIsWalkedWithoutRecursion()
{
    // Ids run from 100000 down to 1 and each names id - 1 as parent, so every child is stored
    // before its parent and the chain is 100000 levels deep.
    constexpr qint64 length = 100000;
    SubjectTable table;
    for (qint64 id = length; id >= 1; --id)
        table.append({id, id - 1, u"موضوع %1"_s.arg(id)});

    const QList<SubjectRow> rows = buildSubjectList(table).toList();
    QCOMPARE(rows.size(), length);
    QCOMPARE(rows.first().title, u"موضوع 1"_s);
    // At index 3 the subject is at level 3, with 24 spaces.
    QCOMPARE(rows.at(3).title, u"                        موضوع 4"_s);
    // Ids start at 1, so the row at index kMaxIndentLevel is subject kMaxIndentLevel + 1 at the
    // capped indent, and the last row keeps that same indent.
    QCOMPARE(rows.at(kMaxIndentLevel).title, indent(kMaxIndentLevel) + u"موضوع %1"_s.arg(kMaxIndentLevel + 1));
    QCOMPARE(rows.last().title, indent(kMaxIndentLevel) + u"موضوع %1"_s.arg(length));
    QCOMPARE(rows.last().id, QString::number(length));
}

// Tables a library made elsewhere can hold, where each row would rescan the same listed rows:
// walked one listed row at a time, each of these takes minutes instead of a fraction of a second.
void TestSubjectList::listedRowsAreSteppedOver_data()
{
    QTest::addColumn<SubjectTable>("table");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");

    constexpr int many = 50000;
    // 100000 rows, all with id 0 and parent 0: each is listed once at top level, so the last one
    // sits at index 2 * many - 1.
    SubjectTable zeros(2 * many, {0, 0, u"صفر"_s});
    QTest::newRow("top-level rows all with id 0")
        << zeros << qsizetype(2 * many) << qsizetype(2 * many - 1) << u"صفر"_s << u"0"_s;

    // The first row with id 1 lists all many children; the next row with id 1 follows them at
    // index many + 1 and its children are not listed again, so the count stays 2 * many.
    SubjectTable shared(many, {1, 0, u"الف"_s});
    shared.append(SubjectTable(many, {2, 1, u"ب"_s}));
    QTest::newRow("rows sharing an id with many children")
        << shared << qsizetype(2 * many) << qsizetype(many + 1) << u"الف"_s << u"1"_s;

    // Subject 1 has many children, and below each child hangs another row with id 1.
    SubjectTable nested{{1, 0, u"الف"_s}};
    for (qint64 child = 1; child <= many; ++child)
        nested.append({100 + child, 1, u"ب"_s});
    for (qint64 child = 1; child <= many; ++child)
        nested.append({1, 100 + child, u"الف"_s});
    // Trace: 1 at level 0, child 101 at level 1, the row {1, 101} at level 2, then under it the
    // next unlisted child of 1, which is 102, at level 3 and index 3; every row is listed once,
    // giving 1 + 2 * many rows.
    QTest::newRow("a shared id below each of its own children")
        << nested << qsizetype(1 + 2 * many) << qsizetype(3) << indent(3) + u"ب"_s << u"102"_s;
}

void TestSubjectList::listedRowsAreSteppedOver()
{
    QFETCH(SubjectTable, table);
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, index);
    QFETCH(QString, title);
    QFETCH(QString, id);

    const QList<SubjectRow> rows = buildSubjectList(table).toList();
    QCOMPARE(rows.size(), count);
    QCOMPARE(rows.at(index).title, title);
    QCOMPARE(rows.at(index).id, id);
}

// recordFrom yields a record only when id and parent are whole numbers that fit in qint64; a null
// title is allowed and reads as an empty title.
void TestSubjectList::recordFrom_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("parentId");
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<bool>("present");
    QTest::addColumn<SubjectRecord>("expected");

    const QVariant null;
    const QVariant x(u"x"_s);
    QTest::newRow("integers") << QVariant(7) << QVariant(0) << QVariant(u"تاریخ"_s) << true
                              << SubjectRecord{7, 0, u"تاریخ"_s};
    QTest::newRow("null title reads empty") << QVariant(7) << QVariant(3) << null << true << SubjectRecord{7, 3, {}};
    // Numeric text converts with its surrounding blanks, so " 3 " gives 3.
    QTest::newRow("text numbers") << QVariant(u"12"_s) << QVariant(u" 3 "_s) << x << true
                                  << SubjectRecord{12, 3, u"x"_s};
    // Whole reals convert, and -0.0 gives parent 0.
    QTest::newRow("whole reals") << QVariant(12.0) << QVariant(-0.0) << x << true << SubjectRecord{12, 0, u"x"_s};
    // 0x1.fffffffffffffp62 is the largest double below 2^63 and still fits, while 2^63 itself, in
    // a row below, is rejected.
    QTest::newRow("largest real below 2^63") << QVariant(0x1.fffffffffffffp62) << QVariant(0) << x << true
                                             << SubjectRecord{qint64(0x1.fffffffffffffp62), 0, u"x"_s};
    QTest::newRow("null parent") << QVariant(7) << null << x << false << SubjectRecord{};
    QTest::newRow("text parent") << QVariant(7) << QVariant(u"سه"_s) << x << false << SubjectRecord{};
    // 1.4 is rejected outright rather than rounded to 1.
    QTest::newRow("fractional parent, not rounded to 1")
        << QVariant(7) << QVariant(1.4) << x << false << SubjectRecord{};
    QTest::newRow("parent beyond 64 bits") << QVariant(7) << QVariant(1e30) << x << false << SubjectRecord{};
    QTest::newRow("parent 2^63") << QVariant(7) << QVariant(0x1p63) << x << false << SubjectRecord{};
    QTest::newRow("parent not a number") << QVariant(7) << QVariant(std::numeric_limits<double>::quiet_NaN()) << x
                                         << false << SubjectRecord{};
    // A null or non-numeric id rejects the row instead of reading as 0, so it cannot pose as a
    // real subject 0.
    QTest::newRow("null id, not id 0") << null << QVariant(0) << x << false << SubjectRecord{};
    QTest::newRow("text id, not id 0") << QVariant(u"الف"_s) << QVariant(0) << x << false << SubjectRecord{};
    QTest::newRow("fractional id") << QVariant(2.5) << QVariant(0) << x << false << SubjectRecord{};
}

void TestSubjectList::recordFrom()
{
    QFETCH(QVariant, id);
    QFETCH(QVariant, parentId);
    QFETCH(QVariant, title);
    QFETCH(bool, present);
    QFETCH(SubjectRecord, expected);

    const std::optional<SubjectRecord> record = SubjectQueries::recordFrom(id, parentId, title);
    QCOMPARE(record.has_value(), present);
    if (record) {
        QCOMPARE(record->id, expected.id);
        QCOMPARE(record->parentId, expected.parentId);
        QCOMPARE(record->title, expected.title);
    }
}

// Stored in another order than titles, ids or insertion: only the Persian collation gives
// this order (a code-point sort would put ل before ک, ه before گ and م before گ).
void TestSubjectList::loadsInPersianOrder()
{
    insert(MediaKind::Books, 3, 0, u"هنر"_s);
    insert(MediaKind::Books, 1, 2, u"لاله"_s);
    insert(MediaKind::Books, 5, 4, u"میوه‌ها"_s);
    insert(MediaKind::Books, 2, 4, u"گل‌ها"_s);
    insert(MediaKind::Books, 4, 0, u"گیاه‌شناسی"_s);

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Books).toList();
    QCOMPARE(titlesOf(rows),
             (QStringList{u"گیاه‌شناسی"_s, indent(1) + u"گل‌ها"_s, indent(2) + u"لاله"_s,
                          indent(1) + u"میوه‌ها"_s, u"هنر"_s}));
    QCOMPARE(idsOf(rows), (QStringList{u"4"_s, u"2"_s, u"1"_s, u"5"_s, u"3"_s}));
}

void TestSubjectList::loadsTableOfKind_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QString>("table");

    QTest::newRow("books") << MediaKind::Books << u"Tree"_s;
    QTest::newRow("films") << MediaKind::Film << u"TreeFilm"_s;
    QTest::newRow("sounds") << MediaKind::Sound << u"TreeSound"_s;
    QTest::newRow("photos") << MediaKind::Photo << u"TreePhoto"_s;
}

void TestSubjectList::loadsTableOfKind()
{
    QFETCH(MediaKind, kind);
    QFETCH(QString, table);

    // Every kind's table gets a top subject and a child, with ids stepping by 10 so no two tables
    // share an id; only the two rows of the asked kind may come back.
    qint64 id = 1;
    for (MediaKind each : MediaKinds::all()) {
        const QString name = MediaKinds::subjectTable(each);
        insert(each, id, 0, u"موضوع "_s + name);
        insert(each, id + 1, id, u" زیر "_s + name);
        id += 10;
    }

    const QList<SubjectRow> rows = loadSubjectList(library(), kind).toList();
    // The child's leading blank is trimmed, while the space after زیر stays.
    QCOMPARE(titlesOf(rows), (QStringList{u"موضوع "_s + table, indent(1) + u"زیر "_s + table}));
}

void TestSubjectList::emptyTableGivesNoResultRow()
{
    insert(MediaKind::Books, 1, 0, u"فلسفه"_s);
    // The Books row must not appear in the Film list, which has no rows and so gives the no-result
    // row.
    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Film).toList();
    QCOMPARE(titlesOf(rows), noResultTitles);
    QCOMPARE(idsOf(rows), noResultIds);
    QCOMPARE(rows.first().title, kNoResultTitle);
    QCOMPARE(rows.first().id, kNoResultId);
}

void TestSubjectList::equalTitlesAreBothListed()
{
    insert(MediaKind::Sound, 7, 0, u"قرآن"_s);
    insert(MediaKind::Sound, 3, 0, u"قرآن"_s);
    insert(MediaKind::Sound, 5, 0, u"اذان"_s);

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Sound).toList();
    QCOMPARE(titlesOf(rows), (QStringList{u"اذان"_s, u"قرآن"_s, u"قرآن"_s}));
    QStringList ids = idsOf(rows);
    QCOMPARE(ids.takeFirst(), u"5"_s);
    // The first id is fixed by title order; the two equal titles may come back in either order, so
    // their ids are compared sorted.
    ids.sort();
    QCOMPARE(ids, (QStringList{u"3"_s, u"7"_s}));
}

// Libraries converted from elsewhere may lack the NOT NULL constraints.
void TestSubjectList::nullTitleAndNullParent()
{
    // The table is rebuilt without NOT NULL so that nulls can be stored.
    library().exec(u"drop table TreePhoto"_s);
    library().exec(u"create table TreePhoto (id integer primary key, parent_id integer, title text)"_s);
    insert(MediaKind::Photo, 1, 0, QVariant());
    insert(MediaKind::Photo, 2, 1, u"طبیعت"_s);
    // A null parent is not top level, so row 3 and its child 4 are left out, while the null title
    // of row 1 still lists as empty.
    insert(MediaKind::Photo, 3, QVariant(), u"بی‌پدر"_s);
    insert(MediaKind::Photo, 4, 3, u"زیر بی‌پدر"_s);

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Photo).toList();
    QCOMPARE(titlesOf(rows), (QStringList{QString(), indent(1) + u"طبیعت"_s}));
    QCOMPARE(idsOf(rows), (QStringList{u"1"_s, u"2"_s}));
}

// A table without column types keeps every value as it was stored. The subject "الف" (id 1) is
// there in every case; the row under test is "ب".
void TestSubjectList::oddValuesInALibrary_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("parentId");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    const QStringList alone{u"الف"_s};
    const QStringList aloneId{u"1"_s};
    // The parent 1.0 reads as 1, as does the text "1" in the next row, so ب is listed under الف in
    // both.
    QTest::newRow("whole real parent") << QVariant(2) << QVariant(1.0) << QStringList{u"الف"_s, indent(1) + u"ب"_s}
                                       << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("text parent") << QVariant(2) << QVariant(u"1"_s) << QStringList{u"الف"_s, indent(1) + u"ب"_s}
                                 << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("fractional parent names no subject") << QVariant(2) << QVariant(1.4) << alone << aloneId;
    QTest::newRow("huge real parent names no subject") << QVariant(2) << QVariant(1e30) << alone << aloneId;
    QTest::newRow("null id is not listed as 0") << QVariant() << QVariant(0) << alone << aloneId;
    QTest::newRow("text id is not listed as 0") << QVariant(u"دو"_s) << QVariant(0) << alone << aloneId;
}

void TestSubjectList::oddValuesInALibrary()
{
    QFETCH(QVariant, id);
    QFETCH(QVariant, parentId);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    library().exec(u"drop table TreeFilm"_s);
    // Without column types, the values bound below keep the type they are bound with.
    library().exec(u"create table TreeFilm (id, parent_id, title)"_s);
    library().exec(u"insert into TreeFilm (id, parent_id, title) values (1, 0, ?)"_s, {u"الف"_s});
    library().exec(u"insert into TreeFilm (id, parent_id, title) values (?, ?, ?)"_s, {id, parentId, u"ب"_s});

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Film).toList();
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

// The one-read build lists exactly what the query-per-subject build lists, row for row, on a
// generated five-level table with repeated sibling titles and orphans.
void TestSubjectList::matchesQueryPerSubjectBuild()
{
    generateSubjectTable(library(), MediaKind::Sound, 500, 10);
    // Counts the groups of siblings with equal titles; at least one is required so that the
    // comparison also covers the order of equal titles.
    QSqlQuery repeated = library().query(
        u"select count(*) from (select parent_id from TreeSound group by parent_id, title having count(*) > 1)"_s);
    QVERIFY(repeated.next());
    QVERIFY2(repeated.value(0).toInt() > 0, "the table should repeat some sibling titles");

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Sound).toList();
    // subjectListQueryPerSubject builds the list with one query per subject; both lists must match
    // in size, titles and ids.
    const QList<SubjectRow> original = subjectListQueryPerSubject(library(), MediaKind::Sound);
    QCOMPARE(rows.size(), 500);
    QCOMPARE(titlesOf(rows), titlesOf(original));
    QCOMPARE(idsOf(rows), idsOf(original));
}

QTEST_GUILESS_MAIN(TestSubjectList)
#include "TestSubjectList.moc"
