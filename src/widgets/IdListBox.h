#pragma once

#include <QStringList>
#include <QWidget>

#include "store/ListRows.h"

// The hidden list of a paired list: the id of each visible title, as decimal text, at the
// same position. It is a control of its window (the skin may place it) but is never shown.
// It shares the rows of its list's titles instead of holding a copy of every id.
class IdListBox : public QWidget
{
    Q_OBJECT
public:
    explicit IdListBox(QWidget *parent = nullptr);

    void setRows(const ListRows &rows) { m_rows = rows; }
    void clear() { m_rows = {}; }
    int count() const { return int(m_rows.size()); }
    // Empty for a row that is not there.
    QString id(int row) const { return row >= 0 && row < count() ? m_rows.id(row) : QString(); }
    QStringList ids() const { return m_rows.ids(); }

private:
    ListRows m_rows;
};
