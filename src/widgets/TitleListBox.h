#pragma once

#include <QListView>
#include <QStringList>

class ListRows;
class TitleListModel;

// The visible list of a paired list: owner-drawn rows 15 pixels high read right to left,
// a flat border, no scroll bars unless asked, the selected row in teal with its text in the
// tooltip background colour. It tells apart selections made by the user (clicks, keys),
// which run the list's click action, from selections made by the program, which do not.
// A filled list keeps exactly one row selected whatever the user does: only the left
// button selects, no modifier or drag clears the selection, and every change the user
// makes runs the click action, wherever the button is released.
class TitleListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 15;

    explicit TitleListBox(QWidget *parent = nullptr);

    // The rows' titles shown; the rows are shared, not copied.
    void setRows(const ListRows &rows);
    QStringList titles() const;
    int count() const;
    QString title(int row) const;

    // -1 when nothing is selected.
    int selectedRow() const;
    void selectRow(int row);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    void setScrollBarShown(bool shown);

signals:
    // The user selected an entry: a click, a drag or a key that moved the selection, or a
    // click on the row already selected.
    void userSelected();
    // A double click or Enter on an entry.
    void opened();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportChange(int rowBefore);

    TitleListModel *m_model;
    bool m_pressed = false;       // a left press that began on a row is under way
    bool m_pressReported = false; // and it already moved the selection
};
