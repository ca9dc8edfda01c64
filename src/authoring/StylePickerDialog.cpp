/*
 * Shows the given styles in a flat two-column list of title and id, makes the first one current,
 * and accepts on the edit button or on activating a row. The id is kept as text in the first
 * column's UserRole, which chosenStyleId returns for the current row.
 */
#include "authoring/StylePickerDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

StylePickerDialog::StylePickerDialog(const QList<StyleRecord> &styles, QWidget *parent)
    : QDialog(parent),
      m_styles(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("stylePicker"));
    setWindowTitle(QStringLiteral("ویرایش شیوه"));
    setLayoutDirection(Qt::RightToLeft);

    auto *prompt = new QLabel(
        QStringLiteral("شیوه‌ای را که می‌خواهید ویرایش کنید برگزینید:"), this);
    m_styles->setObjectName(QStringLiteral("styleList"));
    m_styles->setAccessibleName(QStringLiteral("فهرست شیوه‌ها"));
    m_styles->setColumnCount(2);
    m_styles->setHeaderLabels({QStringLiteral("عنوان"), QStringLiteral("شماره")});
    // A flat list, so no expand markers take space before the titles.
    m_styles->setRootIsDecorated(false);
    m_styles->setUniformRowHeights(true);
    // The title column takes the spare width, and the id column fits its digits.
    m_styles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_styles->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Switched off because column 0 stretches already; otherwise the id column would take spare
    // width as well.
    m_styles->header()->setStretchLastSection(false);
    // Item views draw their texts as plain text: a title that looks like markup shows as typed.
    for (const StyleRecord &style : styles) {
        auto *row = new QTreeWidgetItem(m_styles, {style.title, QString::number(style.id)});
        // Stored as decimal text, the type chosenStyleId returns.
        row->setData(0, Qt::UserRole, QString::number(style.id));
    }
    // With no styles nothing is current, and chosenStyleId returns an empty string.
    if (m_styles->topLevelItemCount() > 0)
        m_styles->setCurrentItem(m_styles->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *edit = buttons->addButton(QStringLiteral("ویرایش"), QDialogButtonBox::AcceptRole);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setDefault(true);
    buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click, or Enter on a row, accepts with that row current.
    connect(m_styles, &QTreeWidget::itemActivated, this, &QDialog::accept);
    // The button follows whether a row is current. This is connected after the first row was made
    // current, so the button starts in its default enabled state.
    connect(m_styles, &QTreeWidget::currentItemChanged, edit,
            [edit](QTreeWidgetItem *current) { edit->setEnabled(current != nullptr); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_styles);
    layout->addWidget(buttons);
    resize(420, 320);
}

QString StylePickerDialog::chosenStyleId() const
{
    const QTreeWidgetItem *current = m_styles->currentItem();
    // With no current row, an empty string is returned.
    return current ? current->data(0, Qt::UserRole).toString() : QString();
}
