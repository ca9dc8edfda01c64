/*
 * Builds the dialog that asks for a CD id from the given list and for a destination folder, typed
 * or picked through FolderQuestion. The accept button is on only while a CD is listed and the
 * trimmed folder text names an existing directory. updateAcceptable runs again on every folder
 * edit, and callers read cdId and folder after the dialog is accepted.
 */
#include "authoring/ExportTargetDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "authoring/FolderQuestion.h"

ExportTargetDialog::ExportTargetDialog(const QList<ExportCd> &cds, const QString &folder, QWidget *parent)
    : QDialog(parent),
      m_cds(new QComboBox(this)),
      m_folder(new QLineEdit(folder, this)),
      m_accept(nullptr)
{
    setObjectName(QStringLiteral("exportTarget"));
    setWindowTitle(QStringLiteral("تهیه خروجی"));
    setLayoutDirection(Qt::RightToLeft);

    // Names for screen readers: the form's captions are plain texts, not the boxes' buddies.
    m_cds->setObjectName(QStringLiteral("cdChoice"));
    m_cds->setAccessibleName(QStringLiteral("شماره CD"));
    m_cds->view()->setAccessibleName(m_cds->accessibleName());
    // Each entry's data is the CD id, which cdId returns; its text shows the id and the row count.
    for (const ExportCd &cd : cds)
        m_cds->addItem(QStringLiteral("%1  (%2 ردیف)").arg(cd.cdId).arg(cd.rows), cd.cdId);

    // Paths read left to right whatever the window's direction.
    m_folder->setObjectName(QStringLiteral("folderField"));
    m_folder->setAccessibleName(QStringLiteral("شاخه مقصد"));
    m_folder->setLayoutDirection(Qt::LeftToRight);
    auto *browse = new QPushButton(QStringLiteral("انتخاب شاخه..."), this);
    browse->setObjectName(QStringLiteral("folderButton"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("شماره CD:"), m_cds);
    fields->addRow(QStringLiteral("شاخه مقصد:"), folderRow);

    auto *buttons = new QDialogButtonBox(this);
    // Kept in m_accept because updateAcceptable enables and disables it; it must exist before the
    // first check at the end.
    m_accept = buttons->addButton(QStringLiteral("ادامه"), QDialogButtonBox::AcceptRole);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));

    connect(browse, &QPushButton::clicked, this, &ExportTargetDialog::askFolder);
    // Only folder edits trigger a new check: the CD list is fixed after construction, so its count
    // cannot change.
    connect(m_folder, &QLineEdit::textChanged, this, &ExportTargetDialog::updateAcceptable);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
    // Sets the first state. For example, an empty cds list keeps the button off whatever the
    // folder is.
    updateAcceptable();
}

qint64 ExportTargetDialog::cdId() const
{
    // An empty combo has no current data, and the invalid value gives 0; the accept button is off
    // in that case.
    return m_cds->currentData().toLongLong();
}

QString ExportTargetDialog::folder() const
{
    // Trimmed here, so the check and the caller see the same path.
    return m_folder->text().trimmed();
}

void ExportTargetDialog::askFolder()
{
    // Starts the question at the folder typed now. A cancel returns empty and leaves the text as
    // it was; setText emits textChanged, which runs the check again.
    const QString chosen = FolderQuestion::ask(this, QStringLiteral("شاخه مقصد خروجی"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void ExportTargetDialog::updateAcceptable()
{
    // A path to a file, or to a folder not yet made, keeps the button off.
    m_accept->setEnabled(m_cds->count() > 0 && !folder().isEmpty() && QFileInfo(folder()).isDir());
}
