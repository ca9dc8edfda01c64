#include <functional>
#include <memory>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "logic/SubjectListBuilder.h"
#include "logic/SubjectTreeBuilder.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "SubjectTreeGenerator.h"

using namespace Qt::StringLiterals;

using SubjectTable = QList<SubjectRecord>;
using SubjectTree = QList<SubjectTreeNode>;
Q_DECLARE_METATYPE(SubjectTable)
Q_DECLARE_METATYPE(SubjectTree)

namespace QTest {
template <> char *toString(const SubjectTreeNode &node)
{
    return qstrdup(qPrintable(
        u"(%1 below %2, \"%3\", level %4)"_s.arg(node.id).arg(node.parentId).arg(node.title).arg(node.level)));
}
} // namespace QTest

namespace {

// The tree as the editor built it in the first place: one statement for each level, and one
// more for each subject to ask whether it has children, in the order the engine returns the
// rows. It has no guard against a subject that is its own ancestor, so it only runs on tables
// without one.
class TreePerSubject
{
public:
    TreePerSubject(const Library &library, MediaKind kind)
        : m_library(library),
          m_children(u"select * from %1 where parent_id=?"_s.arg(MediaKinds::subjectTable(kind)))
    {
    }

    SubjectTree build()
    {
        levelStep(0, 0);
        return m_nodes;
    }

private:
    void levelStep(qint64 parentId, int level)
    {
        QSqlQuery rows = m_library.query(m_children, {parentId});
        while (rows.next()) {
            const qint64 id = rows.value(u"id"_s).toLongLong();
            m_nodes.append(
                {id, rows.value(u"parent_id"_s).toLongLong(), trimmedTitle(rows.value(u"title"_s).toString()), level});
            if (m_library.query(m_children, {id}).next())
                levelStep(id, level + 1);
        }
    }

    const Library &m_library;
    const QString m_children;
    SubjectTree m_nodes;
};

} // namespace

// The tree editor's tree: one read of the table, walked in memory, depth first in stored order.
class TestSubjectTree : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void matchesTheTreeBuiltPerSubject();
    void readsInStoredOrderNotByTitle();
};

// Tables are given in stored (row) order.
void TestSubjectTree::build_data()
{
    QTest::addColumn<SubjectTable>("table");
    QTest::addColumn<SubjectTree>("tree");

    QTest::newRow("three levels, siblings as stored, not by title")
        << SubjectTable{{1, 0, u"هنر"_s}, {2, 1, u"نقاشی"_s}, {3, 2, u"آبرنگ"_s}, {4, 1, u"خط"_s}, {5, 0, u"ادبیات"_s}}
        << SubjectTree{{1, 0, u"هنر"_s, 0},
                       {2, 1, u"نقاشی"_s, 1},
                       {3, 2, u"آبرنگ"_s, 2},
                       {4, 1, u"خط"_s, 1},
                       {5, 0, u"ادبیات"_s, 0}};
    QTest::newRow("a child stored before its parent") << SubjectTable{{2, 1, u"شعر"_s}, {1, 0, u"ادبیات"_s}}
                                                      << SubjectTree{{1, 0, u"ادبیات"_s, 0}, {2, 1, u"شعر"_s, 1}};
    QTest::newRow("titles trimmed of blanks and control characters, quotes kept")
        << SubjectTable{{1, 0, u" \t'تاریخ' \r\n"_s}} << SubjectTree{{1, 0, u"'تاریخ'"_s, 0}};
    QTest::newRow("empty table") << SubjectTable{} << SubjectTree{};
    QTest::newRow("cycle beside the tree")
        << SubjectTable{{1, 0, u"الف"_s}, {2, 3, u"ب"_s}, {3, 2, u"پ"_s}} << SubjectTree{{1, 0, u"الف"_s, 0}};
    QTest::newRow("own parent") << SubjectTable{{4, 4, u"خود"_s}, {5, 0, u"دیگر"_s}}
                                << SubjectTree{{5, 0, u"دیگر"_s, 0}};
    QTest::newRow("subject with id 0 lists the top level once")
        << SubjectTable{{0, 0, u"صفر"_s}, {1, 0, u"یک"_s}, {2, 1, u"دو"_s}}
        << SubjectTree{{0, 0, u"صفر"_s, 0}, {1, 0, u"یک"_s, 0}, {2, 1, u"دو"_s, 1}};
    QTest::newRow("children of a deleted subject are gone with it")
        << SubjectTable{{2, 1, u"شعر"_s}, {3, 2, u"غزل"_s}, {4, 0, u"تاریخ"_s}} << SubjectTree{{4, 0, u"تاریخ"_s, 0}};
}

void TestSubjectTree::build()
{
    QFETCH(SubjectTable, table);
    QFETCH(SubjectTree, tree);
    QCOMPARE(buildSubjectTree(table), tree);
}

// On a generated five-level table (ids shuffled, repeated sibling titles, orphans) the one
// read gives node for node the tree of the statement-per-subject build.
void TestSubjectTree::matchesTheTreeBuiltPerSubject()
{
    QTemporaryDir dir;
    const std::unique_ptr<Library> library = Library::create(dir.filePath(u"info.dat"_s));
    generateSubjectTable(*library, MediaKind::Photo, 400, 12);
    const SubjectTree tree = loadSubjectTree(*library, MediaKind::Photo);
    QCOMPARE(tree.size(), 400);
    QCOMPARE(tree, TreePerSubject(*library, MediaKind::Photo).build());
}

void TestSubjectTree::readsInStoredOrderNotByTitle()
{
    QTemporaryDir dir;
    const std::unique_ptr<Library> library = Library::create(dir.filePath(u"info.dat"_s));
    const auto insert = [&](qint64 id, qint64 parentId, const QString &title) {
        library->exec(u"insert into TreeFilm (id, parent_id, title) values (?, ?, ?)"_s, {id, parentId, title});
    };
    insert(3, 0, u"ی"_s);
    insert(1, 0, u"ب"_s);
    insert(2, 0, u"آ"_s);
    const SubjectTree tree = loadSubjectTree(*library, MediaKind::Film);
    QCOMPARE(tree, (SubjectTree{{1, 0, u"ب"_s, 0}, {2, 0, u"آ"_s, 0}, {3, 0, u"ی"_s, 0}}));
}

QTEST_GUILESS_MAIN(TestSubjectTree)
#include "TestSubjectTree.moc"
