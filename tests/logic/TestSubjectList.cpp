#include <memory>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "Library.h"
#include "MediaKind.h"
#include "NoResultRow.h"
#include "SubjectQueryPerSubject.h"
#include "SubjectListBuilder.h"
#include "SubjectTreeGenerator.h"

using namespace Qt::StringLiterals;

using SubjectTable = QList<SubjectRecord>;
Q_DECLARE_METATYPE(SubjectTable)

namespace {

QString indent(int levels)
{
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

    void loadsInPersianOrder();
    void loadsTableOfKind_data();
    void loadsTableOfKind();
    void emptyTableGivesNoResultRow();
    void equalTitlesAreBothListed();
    void nullTitleAndNullParent();
    void matchesQueryPerSubjectBuild();

private:
    // A tiny library, made on first use so that the tests of the pure builder need none.
    Library &library();
    void insert(MediaKind kind, qint64 id, const QVariant &parentId, const QVariant &title);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;
};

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
    m_library.reset();
    m_dir.reset();
}

void TestSubjectList::insert(MediaKind kind, qint64 id, const QVariant &parentId,
                             const QVariant &title)
{
    library().exec(u"insert into %1 (id, parent_id, title) values (?, ?, ?)"_s.arg(
                        MediaKinds::subjectTable(kind)),
                    {id, parentId, title});
}

// Tables are given in the order the engine sorted them by title.
void TestSubjectList::build_data()
{
    QTest::addColumn<SubjectTable>("table");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("A with B and C, B with D, then E")
        << SubjectTable{{1, 0, u"A"_s}, {2, 1, u"B"_s}, {3, 1, u"C"_s}, {4, 2, u"D"_s}, {5, 0, u"E"_s}}
        << QStringList{u"A"_s, indent(1) + u"B"_s, indent(2) + u"D"_s, indent(1) + u"C"_s, u"E"_s}
        << QStringList{u"1"_s, u"2"_s, u"4"_s, u"3"_s, u"5"_s};
    QTest::newRow("the same in Persian")
        << SubjectTable{{1, 0, u"ادبیات"_s}, {2, 1, u"داستان"_s}, {3, 1, u"شعر"_s},
                        {4, 2, u"رمان"_s}, {5, 0, u"هنر"_s}}
        << QStringList{u"ادبیات"_s, indent(1) + u"داستان"_s, indent(2) + u"رمان"_s,
                       indent(1) + u"شعر"_s, u"هنر"_s}
        << QStringList{u"1"_s, u"2"_s, u"4"_s, u"3"_s, u"5"_s};
    QTest::newRow("depth three has 24 spaces")
        << SubjectTable{{7, 0, u"علوم"_s}, {8, 7, u"فیزیک"_s}, {9, 8, u"نور"_s}, {10, 9, u"لیزر"_s}}
        << QStringList{u"علوم"_s, indent(1) + u"فیزیک"_s, indent(2) + u"نور"_s,
                       u"                        لیزر"_s}
        << QStringList{u"7"_s, u"8"_s, u"9"_s, u"10"_s};
    QTest::newRow("blanks and control characters trimmed, inner ones kept")
        << SubjectTable{{1, 0, u"  \t\u0001تاریخ  ایران\r\n "_s}, {2, 1, u"   قاجار"_s}}
        << QStringList{u"تاریخ  ایران"_s, indent(1) + u"قاجار"_s}
        << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("no-break space is not a blank")
        << SubjectTable{{1, 0, u"\u00A0فقه\u00A0"_s}}
        << QStringList{u"\u00A0فقه\u00A0"_s} << QStringList{u"1"_s};
    QTest::newRow("equal titles keep the engine's order")
        << SubjectTable{{9, 0, u"فقه"_s}, {4, 0, u"فقه"_s}, {6, 9, u"اصول"_s}, {5, 9, u"اصول"_s}}
        << QStringList{u"فقه"_s, indent(1) + u"اصول"_s, indent(1) + u"اصول"_s, u"فقه"_s}
        << QStringList{u"9"_s, u"6"_s, u"5"_s, u"4"_s};
    QTest::newRow("orphans and their children not listed")
        << SubjectTable{{1, 0, u"الف"_s}, {2, 99, u"ب"_s}, {3, 2, u"پ"_s}, {4, 1, u"ت"_s}}
        << QStringList{u"الف"_s, indent(1) + u"ت"_s} << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("empty table") << SubjectTable{} << noResultTitles << noResultIds;
    QTest::newRow("no top level")
        << SubjectTable{{1, 5, u"الف"_s}, {2, 1, u"ب"_s}} << noResultTitles << noResultIds;
    QTest::newRow("cycle alone")
        << SubjectTable{{1, 2, u"الف"_s}, {2, 1, u"ب"_s}} << noResultTitles << noResultIds;
    QTest::newRow("cycle beside a tree")
        << SubjectTable{{1, 0, u"الف"_s}, {2, 3, u"ب"_s}, {3, 2, u"پ"_s}}
        << QStringList{u"الف"_s} << QStringList{u"1"_s};
    QTest::newRow("top-level subject with id 0")
        << SubjectTable{{2, 1, u"دو"_s}, {0, 0, u"صفر"_s}, {1, 0, u"یک"_s}}
        << QStringList{u"صفر"_s, u"یک"_s, indent(1) + u"دو"_s} << QStringList{u"0"_s, u"1"_s, u"2"_s};
    QTest::newRow("subject with id 0 below a top-level one")
        << SubjectTable{{5, 0, u"الف"_s}, {0, 5, u"ب"_s}, {6, 0, u"پ"_s}}
        << QStringList{u"الف"_s, indent(1) + u"ب"_s, u"پ"_s} << QStringList{u"5"_s, u"0"_s, u"6"_s};
    QTest::newRow("null title shows empty")
        << SubjectTable{{1, 0, QString()}, {2, 1, QString()}}
        << QStringList{QString(), indent(1)} << QStringList{u"1"_s, u"2"_s};
}

void TestSubjectList::build()
{
    QFETCH(SubjectTable, table);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    const QList<SubjectRow> rows = buildSubjectList(table);
    QCOMPARE(titlesOf(rows), titles);
    QCOMPARE(idsOf(rows), ids);
}

// A recursive walk would overflow the stack on this chain. Indentation stops growing at the cap.
void TestSubjectList::longChainIsWalkedWithoutRecursion()
{
    constexpr qint64 length = 100000;
    SubjectTable table;
    for (qint64 id = length; id >= 1; --id)
        table.append({id, id - 1, u"موضوع %1"_s.arg(id)});

    const QList<SubjectRow> rows = buildSubjectList(table);
    QCOMPARE(rows.size(), length);
    QCOMPARE(rows.first().title, u"موضوع 1"_s);
    QCOMPARE(rows.at(3).title, u"                        موضوع 4"_s);
    QCOMPARE(rows.at(kMaxIndentLevel).title, indent(kMaxIndentLevel) + u"موضوع %1"_s.arg(kMaxIndentLevel + 1));
    QCOMPARE(rows.last().title, indent(kMaxIndentLevel) + u"موضوع %1"_s.arg(length));
    QCOMPARE(rows.last().id, QString::number(length));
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

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Books);
    QCOMPARE(titlesOf(rows), (QStringList{u"گیاه‌شناسی"_s, indent(1) + u"گل‌ها"_s,
                                          indent(2) + u"لاله"_s, indent(1) + u"میوه‌ها"_s, u"هنر"_s}));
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

    qint64 id = 1;
    for (MediaKind each : MediaKinds::all()) {
        const QString name = MediaKinds::subjectTable(each);
        insert(each, id, 0, u"موضوع "_s + name);
        insert(each, id + 1, id, u" زیر "_s + name);
        id += 10;
    }

    const QList<SubjectRow> rows = loadSubjectList(library(), kind);
    QCOMPARE(titlesOf(rows), (QStringList{u"موضوع "_s + table, indent(1) + u"زیر "_s + table}));
}

void TestSubjectList::emptyTableGivesNoResultRow()
{
    insert(MediaKind::Books, 1, 0, u"فلسفه"_s);
    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Film);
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

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Sound);
    QCOMPARE(titlesOf(rows), (QStringList{u"اذان"_s, u"قرآن"_s, u"قرآن"_s}));
    QStringList ids = idsOf(rows);
    QCOMPARE(ids.takeFirst(), u"5"_s);
    ids.sort();
    QCOMPARE(ids, (QStringList{u"3"_s, u"7"_s}));
}

// Libraries converted from elsewhere may lack the NOT NULL constraints.
void TestSubjectList::nullTitleAndNullParent()
{
    library().exec(u"drop table TreePhoto"_s);
    library().exec(u"create table TreePhoto (id integer primary key, parent_id integer, title text)"_s);
    insert(MediaKind::Photo, 1, 0, QVariant());
    insert(MediaKind::Photo, 2, 1, u"طبیعت"_s);
    insert(MediaKind::Photo, 3, QVariant(), u"بی‌پدر"_s);
    insert(MediaKind::Photo, 4, 3, u"زیر بی‌پدر"_s);

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Photo);
    QCOMPARE(titlesOf(rows), (QStringList{QString(), indent(1) + u"طبیعت"_s}));
    QCOMPARE(idsOf(rows), (QStringList{u"1"_s, u"2"_s}));
}

// The one-read build lists exactly what the query-per-subject build lists, row for row, on a
// generated five-level table with repeated sibling titles and orphans.
void TestSubjectList::matchesQueryPerSubjectBuild()
{
    generateSubjectTable(library(), MediaKind::Sound, 500, 10);
    QSqlQuery repeated = library().query(
        u"select count(*) from (select parent_id from TreeSound group by parent_id, title having count(*) > 1)"_s);
    QVERIFY(repeated.next());
    QVERIFY2(repeated.value(0).toInt() > 0, "the table should repeat some sibling titles");

    const QList<SubjectRow> rows = loadSubjectList(library(), MediaKind::Sound);
    const QList<SubjectRow> original = subjectListQueryPerSubject(library(), MediaKind::Sound);
    QCOMPARE(rows.size(), 500);
    QCOMPARE(titlesOf(rows), titlesOf(original));
    QCOMPARE(idsOf(rows), idsOf(original));
}

QTEST_GUILESS_MAIN(TestSubjectList)
#include "TestSubjectList.moc"
