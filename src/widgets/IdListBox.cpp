#include "widgets/IdListBox.h"

IdListBox::IdListBox(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void IdListBox::setIds(const QStringList &ids)
{
    ListRows rows;
    for (const QString &id : ids)
        rows.append(QStringView(), id);
    m_rows = std::move(rows);
}
