#pragma once

#include <QAbstractListModel>

#include "store/ListRows.h"

// The titles of a title list, served from the flat rows the queries give: a title becomes a
// string only when the view asks for it, so a list of 100,000 books costs the rows shown, not
// one string per book. The rows are shared with the list of ids, not copied.
class TitleListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(ListRows rows);
    const ListRows &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    ListRows m_rows;
};
