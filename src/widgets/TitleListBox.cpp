#include "TitleListBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {

const QColor selectionTeal(0, 128, 128);

class TitleRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, selectionTeal);
        painter->setPen(selected ? option.palette.color(QPalette::ToolTipBase)
                                 : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(3, 0, -3, 0);
        QTextOption layout(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        layout.setTextDirection(Qt::RightToLeft);
        layout.setWrapMode(QTextOption::NoWrap);
        painter->drawText(text, index.data().toString(), layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {1, TitleListBox::RowHeight};
    }
};

} // namespace

TitleListBox::TitleListBox(QWidget *parent)
    : QListView(parent), m_model(new QStringListModel(this))
{
    setModel(m_model);
    setItemDelegate(new TitleRowDelegate(this));
    setUniformItemSizes(true);
    setLayoutDirection(Qt::RightToLeft);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setTextElideMode(Qt::ElideNone);
    setScrollBarShown(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TitleListBox::setTitles(const QStringList &titles)
{
    m_model->setStringList(titles);
}

QStringList TitleListBox::titles() const
{
    return m_model->stringList();
}

int TitleListBox::count() const
{
    return m_model->rowCount();
}

QString TitleListBox::title(int row) const
{
    return m_model->index(row).data().toString();
}

int TitleListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TitleListBox::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QColor TitleListBox::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

void TitleListBox::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TitleListBox::setScrollBarShown(bool shown)
{
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TitleListBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = indexAt(event->position().toPoint()).isValid();
    // A list box keeps its selection when the empty part below the rows is clicked; the
    // view would clear it, leaving the current id pointing at a row no longer selected.
    if (!m_pressed) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void TitleListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (m_pressed && indexAt(event->position().toPoint()).isValid())
        emit userSelected();
    m_pressed = false;
}

void TitleListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit opened();
}

void TitleListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (selectedRow() >= 0)
            emit opened();
        event->accept();
        return;
    }
    const int before = selectedRow();
    QListView::keyPressEvent(event);
    if (currentIndex().isValid() && selectedRow() != currentIndex().row())
        selectRow(currentIndex().row());
    if (selectedRow() != before)
        emit userSelected();
}
