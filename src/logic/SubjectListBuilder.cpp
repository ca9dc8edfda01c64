#include "SubjectListBuilder.h"

#include <algorithm>
#include <vector>

#include <QHash>

#include "NoResultRow.h"
#include "SubjectQueries.h"

namespace {

using RowPositions = QList<qsizetype>;

// Positions of the rows by parent id, each list in table order, so that siblings keep the
// order the engine sorted them in, equal titles included.
QHash<qint64, RowPositions> childrenByParent(const QList<SubjectRecord> &table)
{
    QHash<qint64, RowPositions> children;
    for (qsizetype row = 0; row < table.size(); ++row)
        children[table[row].parentId].append(row);
    return children;
}

// Every character up to U+0020 is a blank or a control character; surrogates lie far above,
// so no character is ever cut in two.
QStringView trimmedView(QStringView title)
{
    const auto isBlank = [](QChar c) { return c.unicode() <= u' '; };
    while (!title.isEmpty() && isBlank(title.front()))
        title = title.sliced(1);
    while (!title.isEmpty() && isBlank(title.back()))
        title.chop(1);
    return title;
}

QString indented(const QString &title, int level)
{
    const QStringView shown = trimmedView(title);
    const qsizetype width = kIndentWidth * std::min(level, kMaxIndentLevel);
    QString text;
    text.reserve(width + shown.size());
    text.fill(u' ', width);
    text.append(shown);
    return text;
}

// Depth-first, pre-order walk with its own stack: a chain of any length is walked without
// recursion. Each row is listed at most once, so a subject with id 0 (whose "children" are the
// top level) or rows sharing an id cannot make the walk go round for ever.
class SubjectWalk
{
public:
    explicit SubjectWalk(const QList<SubjectRecord> &table)
        : m_table(table), m_children(childrenByParent(table)), m_listed(table.size(), false) {}

    QList<SubjectRow> rows()
    {
        const auto topLevel = m_children.constFind(0);
        if (topLevel == m_children.cend())
            return {};
        // The top level is claimed first: rows with parent 0 belong there even when a subject
        // with id 0 lists them as its own children.
        for (qsizetype row : *topLevel)
            m_listed[row] = true;
        m_stack.push_back({&*topLevel, 0, 0});
        while (!m_stack.empty())
            step();
        return m_rows;
    }

private:
    struct Level
    {
        const RowPositions *rows;
        qsizetype next;
        int depth;
    };

    void step()
    {
        Level &level = m_stack.back();
        if (level.next == level.rows->size()) {
            m_stack.pop_back();
            return;
        }
        const qsizetype row = level.rows->at(level.next++);
        const int depth = level.depth;
        if (depth > 0) {
            if (m_listed[row])
                return;
            m_listed[row] = true;
        }
        list(m_table[row], depth);
    }

    void list(const SubjectRecord &subject, int depth)
    {
        m_rows.append({indented(subject.title, depth), QString::number(subject.id)});
        const auto below = m_children.constFind(subject.id);
        if (below != m_children.cend())
            m_stack.push_back({&*below, 0, depth + 1});
    }

    const QList<SubjectRecord> &m_table;
    const QHash<qint64, RowPositions> m_children;
    QList<bool> m_listed;
    std::vector<Level> m_stack;
    QList<SubjectRow> m_rows;
};

} // namespace

QString trimmedTitle(const QString &title)
{
    return trimmedView(title).toString();
}

QList<SubjectRow> buildSubjectList(const QList<SubjectRecord> &sortedTable)
{
    QList<SubjectRow> rows = SubjectWalk(sortedTable).rows();
    if (rows.isEmpty())
        rows.append({kNoResultTitle, kNoResultId});
    return rows;
}

QList<SubjectRow> loadSubjectList(const Library &library, MediaKind kind)
{
    return buildSubjectList(SubjectQueries::all(library, kind));
}
