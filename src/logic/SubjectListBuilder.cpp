#include "logic/SubjectListBuilder.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include <QHash>

#include "store/NoResultRow.h"
#include "store/SubjectQueries.h"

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
// top level) or rows sharing an id cannot make the walk go round for ever. Rows already listed
// are stepped over all at once, not one by one: a table of thousands of rows sharing an id (or
// all with id 0) would otherwise rescan the same listed children for every one of them.
class SubjectWalk
{
public:
    explicit SubjectWalk(const QList<SubjectRecord> &table)
        : m_table(table)
    {
        // The children of each parent take one run of slots, in table order.
        const QHash<qint64, RowPositions> children = childrenByParent(table);
        m_slots.reserve(table.size());
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            m_runs.insert(it.key(), {m_slots.size(), m_slots.size() + it->size()});
            m_slots.append(*it);
        }
        m_nextUnlisted.resize(m_slots.size() + 1);
        std::iota(m_nextUnlisted.begin(), m_nextUnlisted.end(), qsizetype(0));
    }

    QList<SubjectRow> rows()
    {
        const auto topLevel = m_runs.constFind(0);
        if (topLevel == m_runs.cend())
            return {};
        // The top level is claimed first: rows with parent 0 belong there even when a subject
        // with id 0 lists them as its own children.
        for (qsizetype slot = topLevel->begin; slot < topLevel->end; ++slot)
            markListed(slot);
        for (qsizetype slot = topLevel->begin; slot < topLevel->end; ++slot) {
            list(m_slots[slot], 0);
            while (!m_stack.empty())
                step();
        }
        return m_rows;
    }

private:
    struct Run
    {
        qsizetype begin;
        qsizetype end;
    };

    struct Level
    {
        qsizetype next;
        qsizetype end;
        int depth;
    };

    void step()
    {
        Level &level = m_stack.back();
        const qsizetype slot = nextUnlisted(level.next);
        if (slot >= level.end) {
            m_stack.pop_back();
            return;
        }
        level.next = slot + 1;
        markListed(slot);
        list(m_slots[slot], level.depth);
    }

    void list(qsizetype row, int depth)
    {
        const SubjectRecord &subject = m_table[row];
        m_rows.append({indented(subject.title, depth), QString::number(subject.id)});
        const auto below = m_runs.constFind(subject.id);
        if (below != m_runs.cend())
            m_stack.push_back({below->begin, below->end, depth + 1});
    }

    void markListed(qsizetype slot) { m_nextUnlisted[slot] = slot + 1; }

    // The first slot from this one on whose row is not listed yet (the end when none is), with
    // the links shortened on the way so that a listed slot is crossed only a few times in all.
    qsizetype nextUnlisted(qsizetype slot)
    {
        qsizetype found = slot;
        while (m_nextUnlisted[found] != found)
            found = m_nextUnlisted[found];
        while (m_nextUnlisted[slot] != found)
            slot = std::exchange(m_nextUnlisted[slot], found);
        return found;
    }

    const QList<SubjectRecord> &m_table;
    RowPositions m_slots;
    QHash<qint64, Run> m_runs;
    QList<qsizetype> m_nextUnlisted;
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
