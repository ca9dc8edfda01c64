/*
 * Builds the subject list by asking the database once per subject. build() walks the top-level
 * rows (parent_id 0) at indent 0, and for each row runs the children query once only to test for a
 * first child; when there is one, nodeMaker runs the same query again and recurses, with m_depth
 * giving the indent level. Rows come out depth first, each title prefixed by kIndentWidth blanks
 * per level, and an empty table yields the single no-result row.
 */
#include "SubjectQueryPerSubject.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/MediaKind.h"
#include "store/NoResultRow.h"

namespace {

class QueryPerSubjectBuilder
{
public:
    QueryPerSubjectBuilder(const Library &library, MediaKind kind)
        : m_library(library),
          m_children(QStringLiteral("select * from %1 where parent_id=? order by title collate PERSIAN")
                         .arg(MediaKinds::subjectTable(kind)))
    {
    }

    // TreeMaker
    QList<SubjectRow> build()
    {
        m_depth = 1;
        QSqlQuery top = children(0);
        while (top.next()) {
            const qint64 id = top.value(QStringLiteral("id")).toLongLong();
            add(0, top, id);
            // The test costs a whole query, and a subject with children is then queried a second
            // time by nodeMaker, so each parent is read twice.
            if (children(id).next())
                nodeMaker(id);
        }
        if (m_rows.isEmpty())
            m_rows.append({kNoResultTitle, kNoResultId});
        return m_rows;
    }

private:
    void nodeMaker(qint64 parentId)
    {
        QSqlQuery level = children(parentId);
        while (level.next()) {
            const qint64 id = level.value(QStringLiteral("id")).toLongLong();
            add(m_depth, level, id);
            if (children(id).next()) {
                // Raised before and lowered after each recursion, so every sibling at one level
                // gets the same indent; the first nested level uses the 1 set in build().
                ++m_depth;
                nodeMaker(id);
                --m_depth;
            }
        }
    }

    QSqlQuery children(qint64 parentId) const { return m_library.query(m_children, {parentId}); }

    void add(int depth, const QSqlQuery &row, qint64 id)
    {
        const QString title = trimmedTitle(row.value(QStringLiteral("title")).toString());
        m_rows.append({QString(kIndentWidth * depth, u' ') + title, QString::number(id)});
    }

    const Library &m_library;
    const QString m_children;
    int m_depth = 1;
    QList<SubjectRow> m_rows;
};

} // namespace

QList<SubjectRow> subjectListQueryPerSubject(const Library &library, MediaKind kind)
{
    return QueryPerSubjectBuilder(library, kind).build();
}
