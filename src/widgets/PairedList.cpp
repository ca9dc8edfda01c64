/*
 * Keeps a visible title list and a hidden id list in step: every fill hands the same rows to both,
 * the selection lives in the title list only, and an id is read from the id list at the selected
 * row. Clicks and opens from the title list are passed on as this object's signals, and the step
 * methods select a row and emit clicked themselves.
 */
#include "widgets/PairedList.h"

#include "store/NoResultRow.h"
#include "widgets/IdListBox.h"
#include "widgets/TitleListBox.h"

PairedList::PairedList(TitleListBox *titles, IdListBox *ids, QObject *parent)
    : QObject(parent),
      m_titles(titles),
      m_ids(ids)
{
    connect(m_titles, &TitleListBox::userSelected, this, &PairedList::clicked);
    connect(m_titles, &TitleListBox::opened, this, &PairedList::opened);
}

void PairedList::clear()
{
    m_titles->setRows({});
    m_ids->clear();
}

void PairedList::fill(const QStringList &titles, const QStringList &ids)
{
    // In a build without asserts, a missing id comes out of ids.value as an empty string and ids
    // beyond the titles are dropped.
    Q_ASSERT(titles.size() == ids.size());
    ListRows rows;
    for (qsizetype row = 0; row < titles.size(); ++row)
        rows.append(titles[row], ids.value(row));
    fill(rows);
}

void PairedList::fill(const QList<ListRow> &rows)
{
    fill(ListRows(rows));
}

void PairedList::fill(const ListRows &rows)
{
    m_titles->setRows(rows);
    m_ids->setRows(rows);
    // A filled list always has a selected row, so what is highlighted and the current id
    // never part; the window may select another row at once.
    select(0);
}

void PairedList::showNoResult()
{
    fill({kNoResultTitle}, {kNoResultId});
    select(0);
}

int PairedList::count() const
{
    return m_titles->count();
}

int PairedList::selectedRow() const
{
    return m_titles->selectedRow();
}

void PairedList::select(int row)
{
    m_titles->selectRow(row);
}

QString PairedList::selectedId() const
{
    const int row = selectedRow();
    // Row -1, nothing selected, gives an empty id rather than reading the id list.
    return row < 0 ? QString() : m_ids->id(row);
}

bool PairedList::stepNext()
{
    // With nothing selected the row is -1, so the first step goes to entry 0; on the last entry
    // nothing changes and clicked is not emitted.
    const int next = selectedRow() + 1;
    if (next >= count())
        return false;
    select(next);
    emit clicked();
    return true;
}

bool PairedList::stepPrevious()
{
    // With nothing selected, previous is -2, so the step fails just as on entry 0.
    const int previous = selectedRow() - 1;
    if (previous < 0)
        return false;
    select(previous);
    emit clicked();
    return true;
}
