#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "store/ListRow.h"
#include "store/ListRows.h"

class IdListBox;
class TitleListBox;

// A visible list of titles with a hidden list of ids at the same positions. Every fill
// clears both, adds to both in step and selects the first entry; an empty fill leaves both
// empty, and the window then shows the no-result row.
class PairedList : public QObject
{
    Q_OBJECT
public:
    PairedList(TitleListBox *titles, IdListBox *ids, QObject *parent = nullptr);

    TitleListBox *titles() const { return m_titles; }
    IdListBox *ids() const { return m_ids; }

    void clear();
    void fill(const QStringList &titles, const QStringList &ids);
    // The rows' titles shown, their ids hidden; an empty list leaves both lists empty.
    void fill(const QList<ListRow> &rows);
    // The same from flat rows, which both lists share: no title or id is copied.
    void fill(const ListRows &rows);
    // The single entry "هيچ موردي يافت نشد" with the id "-1", selected.
    void showNoResult();
    int count() const;
    int selectedRow() const;
    // Selects the entry without running the click action; -1 clears the selection, which
    // only the stepping rules for an unselected list need.
    void select(int row);
    // The hidden list's entry at the visible selection; empty when nothing is selected.
    QString selectedId() const;

    // Selects the next (previous) entry and emits clicked(); false at the end of the list.
    bool stepNext();
    bool stepPrevious();

signals:
    // The list's click action: a user selection or a step.
    void clicked();
    // A double click or Enter on an entry.
    void opened();

private:
    TitleListBox *m_titles;
    IdListBox *m_ids;
};
