/*
 * Serves each row's title for the display, edit and accessible-text roles. Other roles and rows
 * past the end give an empty QVariant, and setRows resets the model so views drop their old
 * indexes.
 */
#include "widgets/TitleListModel.h"

void TitleListModel::setRows(ListRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TitleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TitleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return m_rows.title(index.row());
    return {};
}
