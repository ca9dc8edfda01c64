/*
 * A single-selection list view over a TitleListModel that acts as a right-to-left list box. Rows
 * are painted right-aligned with a teal highlight, the mouse and Ctrl cannot empty the selection,
 * and only the left button selects. The mouse and key handlers compare the selected row before and
 * after the base view's handling and emit userSelected when it changed, or on a second click of
 * the same row. m_pressed and m_pressReported carry a press through to its release, so each click
 * reports once. opened comes from a double click on a row, or from Enter while a row is selected.
 */
#include "widgets/TitleListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "store/ListRows.h"
#include "widgets/TitleListModel.h"

namespace {

const QColor selectionTeal(0, 128, 128);

class TitleRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, selectionTeal);
        // Selected text takes the palette's tooltip base colour over the teal fill; other rows use
        // the normal text colour.
        painter->setPen(selected ? option.palette.color(QPalette::ToolTipBase) : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(3, 0, -3, 0);
        // AlignAbsolute makes AlignRight mean the physical right edge whatever the direction, 3
        // pixels in from it.
        QTextOption layout(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        layout.setTextDirection(Qt::RightToLeft);
        layout.setWrapMode(QTextOption::NoWrap);
        painter->drawText(text, index.data().toString(), layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every row reports the same height, which fits the uniform item sizes set on the view.
        return {1, TitleListBox::RowHeight};
    }
};

} // namespace

TitleListBox::TitleListBox(QWidget *parent)
    : QListView(parent),
      m_model(new TitleListModel(this))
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

void TitleListBox::setRows(const ListRows &rows)
{
    m_model->setRows(rows);
}

QStringList TitleListBox::titles() const
{
    return m_model->rows().titles();
}

int TitleListBox::count() const
{
    return m_model->rowCount();
}

QString TitleListBox::title(int row) const
{
    return row >= 0 && row < count() ? m_model->rows().title(row) : QString();
}

int TitleListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Gives -1 when nothing is selected; under single selection the first selected row is the only
    // one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TitleListBox::selectRow(int row)
{
    // Any out-of-range row, -1 included, clears the selection instead of selecting.
    if (row < 0 || row >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    // Setting the current index with ClearAndSelect moves the current row and the selection
    // together, so keyboard moves start from here.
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

QItemSelectionModel::SelectionFlags TitleListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // The view's own single selection lets Ctrl+click and Ctrl+Space deselect the row, and
    // a drag past the last row clear it; a list box never does.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    // A release, or a move without the left button held, leaves the selection as the press or drag
    // left it.
    if (event && event->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    if (event && event->type() == QEvent::MouseMove
        && !(static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton))
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void TitleListBox::reportChange(int rowBefore)
{
    // Reports only a real change, so a press on the row already selected emits nothing here; the
    // release covers that case.
    if (selectedRow() == rowBefore)
        return;
    // Marks the press as reported, so that its release does not emit a second time.
    if (m_pressed)
        m_pressReported = true;
    emit userSelected();
}

void TitleListBox::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects, and a press below the rows keeps the selection.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    // Set before the base handler, so moves during this press report, and cleared at the release.
    m_pressed = true;
    m_pressReported = false;
    const int before = selectedRow();
    QListView::mousePressEvent(event);
    // The row is highlighted now; the current id must follow it at once, even if the
    // button is then released outside the list.
    reportChange(before);
}

void TitleListBox::mouseMoveEvent(QMouseEvent *event)
{
    const int before = selectedRow();
    QListView::mouseMoveEvent(event);
    // Moves report only while a left press is in progress, which covers dragging the selection
    // across rows.
    if (m_pressed)
        reportChange(before);
}

void TitleListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A click on the row already selected runs the click action too, as in a list box.
    const bool clickedAgain = m_pressed && !m_pressReported && indexAt(event->position().toPoint()).isValid();
    QListView::mouseReleaseEvent(event);
    // Cleared after the base handler, so moves after the release no longer report.
    m_pressed = false;
    // For example, with row 2 selected, a press and release on row 2 changes nothing,
    // m_pressReported stays false, and the release emits userSelected once.
    if (clickedAgain)
        emit userSelected();
}

void TitleListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    // Only a double click on a row opens; one below the rows does not.
    if (indexAt(event->position().toPoint()).isValid())
        emit opened();
}

void TitleListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter never reaches the base view; it emits opened only with a row selected and is accepted
    // either way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (selectedRow() >= 0)
            emit opened();
        event->accept();
        return;
    }
    const int before = selectedRow();
    QListView::keyPressEvent(event);
    // Ctrl with an arrow moves the current row without selecting it; the list box
    // selects what is current.
    if (currentIndex().isValid() && selectedRow() != currentIndex().row())
        selectRow(currentIndex().row());
    // A key that moved the selection, including through the selectRow above, reports as one user
    // selection.
    reportChange(before);
}
