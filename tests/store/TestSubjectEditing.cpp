/*
 * Tests SubjectQueries' tree statements on real library files: adding, renaming, removing, reading
 * titles and listing in either order. A TinyLibrary made fresh in a temporary directory for each
 * test seeds the rows. rowsOf reads id, parent and title straight from the kind's table, so the
 * checks do not go through the code under test. A trigger that logs and then aborts checks that a
 * refused add, rename or remove leaves the table and the log untouched and no transaction open. A
 * read-only reopen checks that each change throws LibraryError.
 */
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/SubjectQueries.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

// Holds the stored columns of one subject row, and the defaulted equality lets QCOMPARE compare
// whole lists of them.
struct StoredRow
{
    qint64 id;
    qint64 parentId;
    QString title;
    friend bool operator==(const StoredRow &, const StoredRow &) = default;
};

// Rows are ordered by id, so a list's order follows the ids rather than insertion or titles, and
// the table name comes from MediaKinds::subjectTable for the kind.
QList<StoredRow> rowsOf(const Library &library, MediaKind kind)
{
    QSqlQuery query =
        library.query(u"select id, parent_id, title from %1 order by id"_s.arg(MediaKinds::subjectTable(kind)));
    QList<StoredRow> rows;
    while (query.next())
        rows.append({query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toString()});
    return rows;
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a differing row as (id, parent, "title"); QTest frees the returned string
// with delete[], which is why it is copied with qstrdup.
template <> char *toString(const StoredRow &row)
{
    return qstrdup(qPrintable(u"(%1, %2, \"%3\")"_s.arg(row.id).arg(row.parentId).arg(row.title)));
}
} // namespace QTest

// The tree editor's statements on real library files: what they store, in one transaction
// each, and that a refused statement leaves the table as it was.
class TestSubjectEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedOrderIsRowOrder();
    void titlesAreStoredAsTyped_data();
    void titlesAreStoredAsTyped();
    void addBelowAParentAndAtTheTop();
    void removeTakesOnlyTheOneRow();
    void titleOfReadsTheStoredTitle();
    void refusedStatementChangesNothing_data();
    void refusedStatementChangesNothing();
    void readOnlyLibraryRefusesEveryChange();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyLibrary> m_library;
    const Library &db() const { return m_library->db(); }
};

void TestSubjectEditing::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_library = std::make_unique<TinyLibrary>(m_dir->path());
}

void TestSubjectEditing::cleanup()
{
    m_library.reset();
    m_dir.reset();
}

void TestSubjectEditing::storedOrderIsRowOrder()
{
    // Ids out of title order and out of insertion order: stored order is the row order.
    m_library->subject(MediaKind::Photo, 5, 0, u"ب"_s).subject(MediaKind::Photo, 2, 0, u"الف"_s);
    m_library->subject(MediaKind::Photo, 9, 0, u"آ"_s);
    const auto idsOf = [](const QList<SubjectRecord> &records) {
        QList<qint64> ids;
        for (const SubjectRecord &record : records)
            ids.append(record.id);
        return ids;
    };
    // AsStored follows the ids, 2, 5, 9, while the default order gives 9, 2, 5, the order of the
    // titles "آ", "الف", "ب".
    QCOMPARE(idsOf(SubjectQueries::all(db(), MediaKind::Photo, SubjectQueries::Order::AsStored)),
             (QList<qint64>{2, 5, 9}));
    QCOMPARE(idsOf(SubjectQueries::all(db(), MediaKind::Photo)), (QList<qint64>{9, 2, 5}));
}

void TestSubjectEditing::titlesAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("quotes") << u"کتاب‌های 'قدیمی' و \"نو\""_s;
    QTest::newRow("a quote alone") << u"'"_s;
    QTest::newRow("surrounding blanks") << u"  شعر \t"_s;
    QTest::newRow("sql-looking") << u"x'); drop table Tree; --"_s;
    // A null title must read back equal to the one given, after the add and after the rename.
    QTest::newRow("empty") << QString();
}

void TestSubjectEditing::titlesAreStoredAsTyped()
{
    QFETCH(QString, title);
    const qint64 id = SubjectQueries::add(db(), MediaKind::Books, 0, title);
    // Parent 0 marks a top-level row, and the list must hold only the new row, with its id and
    // title exactly as passed.
    QCOMPARE(rowsOf(db(), MediaKind::Books), (QList<StoredRow>{{id, 0, title}}));

    // The rename appends text, so a rename that trimmed the title or dropped the original would
    // show.
    const QString renamed = title + u" دوم"_s;
    SubjectQueries::rename(db(), MediaKind::Books, id, renamed);
    QCOMPARE(rowsOf(db(), MediaKind::Books), (QList<StoredRow>{{id, 0, renamed}}));
}

void TestSubjectEditing::addBelowAParentAndAtTheTop()
{
    m_library->subject(MediaKind::Sound, 7, 0, u"موسیقی"_s);
    const qint64 child = SubjectQueries::add(db(), MediaKind::Sound, 7, u"سه‌تار"_s);
    const qint64 top = SubjectQueries::add(db(), MediaKind::Sound, 0, u"گفتار"_s);
    // Because rowsOf orders by id, the expected list also requires the new ids to rise past 7 in
    // the order they were added.
    QVERIFY(child != 7 && top != 7 && child != top);
    QCOMPARE(rowsOf(db(), MediaKind::Sound),
             (QList<StoredRow>{{7, 0, u"موسیقی"_s}, {child, 7, u"سه‌تار"_s}, {top, 0, u"گفتار"_s}}));
    // Only the kind's own table changes.
    QVERIFY(rowsOf(db(), MediaKind::Books).isEmpty());
}

void TestSubjectEditing::removeTakesOnlyTheOneRow()
{
    m_library->subject(MediaKind::Film, 1, 0, u"مستند"_s)
        .subject(MediaKind::Film, 2, 1, u"طبیعت"_s)
        .subject(MediaKind::Film, 3, 2, u"کویر"_s)
        .item(MediaKind::Film, 100, u"لوت"_s, 1, u".avi"_s);
    // Removing subject 1 leaves its child 2 still naming parent 1, and leaves grandchild 3 as it
    // was.
    SubjectQueries::remove(db(), MediaKind::Film, 1);
    QCOMPARE(rowsOf(db(), MediaKind::Film), (QList<StoredRow>{{2, 1, u"طبیعت"_s}, {3, 2, u"کویر"_s}}));
    // The item filed under subject 1 also stays, so the removal reaches no other table.
    QSqlQuery items = db().query(u"select count(*) from Film_info where subject_id = 1"_s);
    QVERIFY(items.next());
    QCOMPARE(items.value(0).toInt(), 1);
}

void TestSubjectEditing::titleOfReadsTheStoredTitle()
{
    // Leading and trailing blanks are part of the stored title and must come back.
    m_library->subject(MediaKind::Books, 4, 0, u"  تاریخ  "_s);
    QCOMPARE(SubjectQueries::titleOf(db(), MediaKind::Books, 4), std::optional<QString>(u"  تاریخ  "_s));
    QCOMPARE(SubjectQueries::titleOf(db(), MediaKind::Books, 5), std::nullopt);
}

void TestSubjectEditing::refusedStatementChangesNothing_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("add") << u"insert"_s;
    QTest::newRow("rename") << u"update"_s;
    QTest::newRow("remove") << u"delete"_s;
}

void TestSubjectEditing::refusedStatementChangesNothing()
{
    QFETCH(QString, statement);
    m_library->subject(MediaKind::Books, 1, 0, u"ادبیات"_s).subject(MediaKind::Books, 2, 1, u"شعر"_s);
    const QList<StoredRow> before = rowsOf(db(), MediaKind::Books);
    // The trigger's own change lands first; the refusal must take it back with the statement.
    db().exec(u"create table Log (what text)"_s);
    // The trigger is created on Tree, the table the Books calls are expected to write to, and %1
    // picks insert, update or delete from the data row.
    db().exec(u"create trigger refuse before %1 on Tree begin insert into Log values ('seen'); "
              "select raise(abort, 'refused by the library'); end"_s.arg(statement));

    // Each branch must throw, so reaching QFAIL means the statement went through.
    try {
        if (statement == u"insert")
            SubjectQueries::add(db(), MediaKind::Books, 1, u"غزل"_s);
        else if (statement == u"update")
            SubjectQueries::rename(db(), MediaKind::Books, 2, u"نثر"_s);
        else
            SubjectQueries::remove(db(), MediaKind::Books, 2);
        QFAIL("the trigger did not refuse");
    } catch (const LibraryError &failure) {
        // The library's error must carry the trigger's message, and that message is printed if it
        // does not.
        QVERIFY2(failure.message().contains(u"refused by the library"_s), qPrintable(failure.message()));
    }
    QCOMPARE(rowsOf(db(), MediaKind::Books), before);
    QSqlQuery log = db().query(u"select count(*) from Log"_s);
    QVERIFY(log.next());
    // A count of 0 shows that the abort also undid the trigger's insert into Log.
    QCOMPARE(log.value(0).toInt(), 0);
    // No transaction was left open: the next change lands.
    db().exec(u"drop trigger refuse"_s);
    // Row 2 is the last by id, so reading the last row's title checks this rename.
    SubjectQueries::rename(db(), MediaKind::Books, 2, u"نثر"_s);
    QCOMPARE(rowsOf(db(), MediaKind::Books).last().title, u"نثر"_s);
}

void TestSubjectEditing::readOnlyLibraryRefusesEveryChange()
{
    m_library->subject(MediaKind::Books, 1, 0, u"ادبیات"_s);
    // The file is closed here before it is reopened read-only below.
    m_library->close();
    const std::unique_ptr<Library> library = Library::open(m_dir->filePath(u"info.dat"_s), Library::OpenMode::ReadOnly);
    QVERIFY(library->isReadOnly());

    // Each of the three changes must throw, and the row seeded before closing must still read back
    // alone afterwards.
    QVERIFY_THROWS_EXCEPTION(LibraryError, SubjectQueries::add(*library, MediaKind::Books, 0, u"نو"_s));
    QVERIFY_THROWS_EXCEPTION(LibraryError, SubjectQueries::rename(*library, MediaKind::Books, 1, u"نو"_s));
    QVERIFY_THROWS_EXCEPTION(LibraryError, SubjectQueries::remove(*library, MediaKind::Books, 1));
    QCOMPARE(rowsOf(*library, MediaKind::Books), (QList<StoredRow>{{1, 0, u"ادبیات"_s}}));
}

QTEST_GUILESS_MAIN(TestSubjectEditing)
#include "TestSubjectEditing.moc"
