#pragma once

#include <QStringList>
#include <QWidget>

// The hidden list of a paired list: the id of each visible title, as decimal text, at the
// same position. It is a control of its window (the skin may place it) but is never shown.
class IdListBox : public QWidget
{
    Q_OBJECT
public:
    explicit IdListBox(QWidget *parent = nullptr);

    void setIds(const QStringList &ids) { m_ids = ids; }
    void clear() { m_ids.clear(); }
    int count() const { return int(m_ids.size()); }
    QString id(int row) const { return m_ids.value(row); }
    const QStringList &ids() const { return m_ids; }

private:
    QStringList m_ids;
};
