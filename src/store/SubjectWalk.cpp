#include "store/SubjectWalk.h"

#include <numeric>
#include <utility>
#include <vector>

#include <QHash>

namespace {

using RowPositions = QList<qsizetype>;

// Depth-first, pre-order walk with its own stack: a chain of any length is walked without
// recursion. Each row is listed at most once, so a subject with id 0 (whose "children" are the
// top level) or rows sharing an id cannot make the walk go round for ever. Rows already listed
// are stepped over all at once, not one by one: a table of thousands of rows sharing an id (or
// all with id 0) would otherwise rescan the same listed children for every one of them.
class SubjectWalk
{
public:
    explicit SubjectWalk(const QList<SubjectLink> &rows)
        : m_rows(rows)
    {
        // The children of each parent take one run of slots, in the order of the rows, so that
        // siblings keep the order the engine sorted them in, equal titles included. A row that
        // names no subject is in no run.
        QHash<qint64, RowPositions> children;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row].id && rows[row].parentId)
                children[*rows[row].parentId].append(row);
        }
        m_slots.reserve(rows.size());
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            m_runs.insert(it.key(), {m_slots.size(), m_slots.size() + it->size()});
            m_slots.append(*it);
        }
        m_nextUnlisted.resize(m_slots.size() + 1);
        std::iota(m_nextUnlisted.begin(), m_nextUnlisted.end(), qsizetype(0));
    }

    QList<ListedSubject> listed()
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
        return m_listed;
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
        int level;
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
        list(m_slots[slot], level.level);
    }

    void list(qsizetype row, int level)
    {
        m_listed.append({row, level});
        const auto below = m_runs.constFind(*m_rows[row].id);
        if (below != m_runs.cend())
            m_stack.push_back({below->begin, below->end, level + 1});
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

    const QList<SubjectLink> &m_rows;
    RowPositions m_slots;
    QHash<qint64, Run> m_runs;
    QList<qsizetype> m_nextUnlisted;
    std::vector<Level> m_stack;
    QList<ListedSubject> m_listed;
};

} // namespace

QList<ListedSubject> walkSubjects(const QList<SubjectLink> &rows)
{
    return SubjectWalk(rows).listed();
}
