#include "store/SubjectWalk.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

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
        // names no subject is in no run. The runs are found by the parent's id in one sorted
        // array: no table of lists, one allocation for all.
        m_slots.reserve(rows.size());
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row].id && rows[row].parentId)
                m_slots.push_back({*rows[row].parentId, row});
        }
        std::sort(m_slots.begin(), m_slots.end(), [](const Slot &a, const Slot &b) {
            return a.parentId != b.parentId ? a.parentId < b.parentId : a.row < b.row;
        });
        m_nextUnlisted.resize(m_slots.size() + 1);
        std::iota(m_nextUnlisted.begin(), m_nextUnlisted.end(), qsizetype(0));
    }

    QList<ListedSubject> listed()
    {
        const std::optional<Run> topLevel = childrenOf(0);
        if (!topLevel)
            return {};
        // The top level is claimed first: rows with parent 0 belong there even when a subject
        // with id 0 lists them as its own children.
        for (qsizetype slot = topLevel->begin; slot < topLevel->end; ++slot)
            markListed(slot);
        m_listed.reserve(qsizetype(m_slots.size()));
        for (qsizetype slot = topLevel->begin; slot < topLevel->end; ++slot) {
            list(m_slots[slot].row, 0);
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

    struct Slot
    {
        qint64 parentId;
        qsizetype row;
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
        list(m_slots[slot].row, level.level);
    }

    void list(qsizetype row, int level)
    {
        m_listed.append({row, level});
        if (const std::optional<Run> below = childrenOf(*m_rows[row].id))
            m_stack.push_back({below->begin, below->end, level + 1});
    }

    std::optional<Run> childrenOf(qint64 parentId) const
    {
        const auto begin = std::lower_bound(m_slots.begin(), m_slots.end(), parentId,
                                            [](const Slot &slot, qint64 id) { return slot.parentId < id; });
        if (begin == m_slots.end() || begin->parentId != parentId)
            return std::nullopt;
        const auto end = std::upper_bound(begin, m_slots.end(), parentId,
                                          [](qint64 id, const Slot &slot) { return id < slot.parentId; });
        return Run{begin - m_slots.begin(), end - m_slots.begin()};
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
    std::vector<Slot> m_slots;
    std::vector<qsizetype> m_nextUnlisted;
    std::vector<Level> m_stack;
    QList<ListedSubject> m_listed;
};

} // namespace

QList<ListedSubject> walkSubjects(const QList<SubjectLink> &rows)
{
    return SubjectWalk(rows).listed();
}
