/*
 * Builds the dialog where a CD id is chosen, either in a spin box or from the CDs already present,
 * the whole book collection is switched on or off, and media items of three kinds are checked in
 * tabbed lists. Construction fills the lists and the existing CDs from the library, sets the spin
 * box to the first existing CD and reads its stored checks; only then are the signals connected.
 * Each later change of CD id reads the stored checks again through act, which runs the step inside
 * the owner's guarded call and reports a LibraryError. The filter only hides list items, and save
 * writes shownSelection for the id in the box and closes the dialog only when the library takes
 * it.
 */
#include "authoring/CdSelectionDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "store/ExportQueries.h"
#include "store/LibraryError.h"
#include "widgets/Messages.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"

namespace {

// The kinds that get a tab and a list, in tab order; Books is absent because it is covered by the
// m_books check box instead.
const QList<MediaKind> mediaKinds{MediaKind::Film, MediaKind::Sound, MediaKind::Photo};

// Returns the tab caption for a kind; Books gets an empty string, a case no caller here reaches
// because mediaKinds leaves it out.
QString tabTitle(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Film:
        return QStringLiteral("فیلم");
    case MediaKind::Sound:
        return QStringLiteral("صدا");
    case MediaKind::Photo:
        return QStringLiteral("عکس");
    case MediaKind::Books:
        break;
    }
    return {};
}

} // namespace

CdSelectionDialog::CdSelectionDialog(ProgramWindow &owner)
    : QDialog(&owner),
      m_owner(owner),
      m_cdId(new QSpinBox(this)),
      m_existingCds(new QComboBox(this)),
      m_books(new QCheckBox(QStringLiteral("همه کتاب‌ها (مجموعه کتاب)"), this)),
      m_filter(new QLineEdit(this)),
      m_kinds(new QTabWidget(this))
{
    setObjectName(QStringLiteral("cdSelection"));
    setWindowTitle(QStringLiteral("انتخاب موارد CD"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(owner.font());

    // Names for screen readers: the labels beside the boxes are no buddies of theirs, and a
    // placeholder is not read as a name. The spin box's own edit box is a stop of its own.
    m_cdId->setObjectName(QStringLiteral("cdIdBox"));
    // CD ids start at 1. setValue clamps to this range, so an existing CD id above 999999 taken
    // from the combo would show clamped.
    m_cdId->setRange(1, 999999);
    m_cdId->setAccessibleName(QStringLiteral("شماره CD"));
    // The inner edit box gets the same name, so either focus stop is announced alike; when
    // findChild finds no such child, the step is skipped.
    if (auto *edit = m_cdId->findChild<QLineEdit *>())
        edit->setAccessibleName(m_cdId->accessibleName());
    m_existingCds->setObjectName(QStringLiteral("existingCds"));
    m_existingCds->setAccessibleName(QStringLiteral("شماره‌های CD موجود"));
    // The popup list gets a name of its own, so it is announced the same way as the closed box.
    m_existingCds->view()->setAccessibleName(m_existingCds->accessibleName());
    m_books->setObjectName(QStringLiteral("booksBox"));
    m_filter->setObjectName(QStringLiteral("filterField"));
    m_filter->setPlaceholderText(QStringLiteral("پالایش عنوان‌ها"));
    m_filter->setAccessibleName(m_filter->placeholderText());
    m_filter->setClearButtonEnabled(true);
    m_kinds->setObjectName(QStringLiteral("kindTabs"));
    m_kinds->setAccessibleName(QStringLiteral("گونه‌های رسانه"));
    // Each kind gets one list, kept in m_items under its kind and added as a tab in mediaKinds
    // order; its object name is the kind's name followed by Items.
    for (MediaKind kind : mediaKinds) {
        auto *list = new QListWidget(this);
        list->setObjectName(MediaKinds::name(kind) + QStringLiteral("Items"));
        list->setAccessibleName(QStringLiteral("موارد ") + tabTitle(kind));
        // Uniform sizes let the view skip measuring each row, which matters for long title lists.
        list->setUniformItemSizes(true);
        m_items.insert(kind, list);
        m_kinds->addTab(list, tabTitle(kind));
    }

    auto *cdRow = new QHBoxLayout;
    cdRow->addWidget(new QLabel(QStringLiteral("شماره CD:"), this));
    cdRow->addWidget(m_cdId);
    cdRow->addSpacing(16);
    cdRow->addWidget(new QLabel(QStringLiteral("شماره‌های CD موجود:"), this));
    cdRow->addWidget(m_existingCds, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *saveButton = buttons->addButton(QStringLiteral("ذخیره"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cdRow);
    layout->addWidget(m_books);
    layout->addWidget(m_filter);
    layout->addWidget(m_kinds, 1);
    layout->addWidget(buttons);
    resize(520, 480);

    // Filled before the connections: the first CD shown is read once, below.
    fillItemLists();
    fillExistingCds();
    // With no CD in Export yet, the spin box keeps its minimum of 1, and that is the id whose
    // checks are read.
    if (m_existingCds->count() > 0)
        m_cdId->setValue(int(m_existingCds->itemData(0).toLongLong()));
    // This call sets m_shownCdId. act is not in use yet, so a LibraryError here leaves the
    // constructor.
    showStoredSelection();

    // Every value change, whether typed or made by pickExistingCd, replaces the checks with the
    // stored ones, so unsaved checks are dropped.
    connect(m_cdId, &QSpinBox::valueChanged, this, [this] { act(&CdSelectionDialog::showStoredSelection); });
    // activated fires only on the user's choice, not on the clear and addItem calls in
    // fillExistingCds.
    connect(m_existingCds, &QComboBox::activated, this, [this] { act(&CdSelectionDialog::pickExistingCd); });
    // Filtering reads nothing from the library, so it runs directly and not through act.
    connect(m_filter, &QLineEdit::textChanged, this, &CdSelectionDialog::applyFilter);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { act(&CdSelectionDialog::save); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Calls the handler through the member pointer inside the owner's guarded call. A LibraryError is
// shown in a message box and goes no further, so the dialog stays open; other exceptions leave the
// lambda to guarded.
void CdSelectionDialog::act(void (CdSelectionDialog::*step)())
{
    m_owner.guarded([this, step] {
        try {
            (this->*step)();
        } catch (const LibraryError &failure) {
            // Read while another program holds the library: said, and the dialog stays.
            Messages::error(this, QStringLiteral("کتابخانه خوانده نشد.\n") + failure.message());
        }
    });
}

// The spin box's int value widened to qint64; it stays within 1 to 999999.
qint64 CdSelectionDialog::cdId() const
{
    return m_cdId->value();
}

// Items are added without clearing first, so this runs once. Each item keeps its id in UserRole as
// a qint64, the value that showStoredSelection and shownSelection compare.
void CdSelectionDialog::fillItemLists()
{
    const Library &library = m_owner.context().library();
    for (MediaKind kind : mediaKinds) {
        QListWidget *list = m_items.value(kind);
        // A list item's text is drawn as plain text: titles that look like markup show as typed.
        for (const ListRow &row : CdSelectionQueries::itemsOf(library, kind)) {
            // An empty title is replaced by a placeholder, so the row is not blank.
            auto *item =
                new QListWidgetItem(row.title.isEmpty() ? QStringLiteral("(بی‌عنوان)") : row.title, list);
            // Checkable and selectable but not editable: the titles cannot be changed here.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
            // Ids arrive as text; toLongLong gives 0 for text that is not a number.
            item->setData(Qt::UserRole, row.id.toLongLong());
            item->setToolTip(QStringLiteral("شماره %1").arg(row.id));
        }
    }
}

// Clears first so it can rebuild the list. Each entry's data is the CD id and its text shows the
// id and the row count. The box is disabled while Export holds no CD.
void CdSelectionDialog::fillExistingCds()
{
    m_existingCds->clear();
    for (const ExportCd &cd : ExportQueries::cds(m_owner.context().library()))
        m_existingCds->addItem(QStringLiteral("%1  (%2 ردیف)").arg(cd.cdId).arg(cd.rows), cd.cdId);
    m_existingCds->setEnabled(m_existingCds->count() > 0);
}

// The store is read before any widget is touched, so a failed read leaves the checks as they were.
// The spin box is then set back to m_shownCdId with its signals blocked, which keeps valueChanged
// from calling this again, and the error goes on to act. Example: checks were read for CD 3, the
// user types 5 and the read fails; the box goes back to 3 to match the checks, so a save writes to
// CD 3.
void CdSelectionDialog::showStoredSelection()
{
    CdSelection stored;
    try {
        stored = CdSelectionQueries::selectionOf(m_owner.context().library(), cdId());
    } catch (const LibraryError &) {
        // The checks still show the CD id read last, and so does the box: a save writes them there.
        const QSignalBlocker quiet(m_cdId);
        m_cdId->setValue(int(m_shownCdId));
        throw;
    }
    // Updated only after a successful read, so it always names the CD the checks came from.
    m_shownCdId = cdId();
    m_books->setChecked(stored.books);
    for (MediaKind kind : mediaKinds) {
        const QSet<qint64> chosen = stored.items.value(kind);
        QListWidget *list = m_items.value(kind);
        // Items missing from the stored set are unchecked, so every list matches the store
        // exactly.
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            item->setCheckState(chosen.contains(item->data(Qt::UserRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// Picking the CD already shown skips setValue, so no read happens and unsaved checks stay.
void CdSelectionDialog::pickExistingCd()
{
    const int id = int(m_existingCds->currentData().toLongLong());
    if (id != m_cdId->value())
        m_cdId->setValue(id);
}

// The text is trimmed, so surrounding spaces do not count, and an empty filter shows every item.
// Hidden items keep their check state.
void CdSelectionDialog::applyFilter()
{
    const QString wanted = m_filter->text().trimmed();
    for (QListWidget *list : std::as_const(m_items)) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
        }
    }
}

// Walks every row, hidden ones included, so a filter never drops a check from the selection.
CdSelection CdSelectionDialog::shownSelection() const
{
    CdSelection shown;
    shown.books = m_books->isChecked();
    for (MediaKind kind : mediaKinds) {
        const QListWidget *list = m_items.value(kind);
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem *item = list->item(row);
            if (item->checkState() == Qt::Checked)
                shown.items[kind].insert(item->data(Qt::UserRole).toLongLong());
        }
    }
    return shown;
}

// Runs through act but catches LibraryError itself, so it can show its own message and skip
// accept.
void CdSelectionDialog::save()
{
    try {
        CdSelectionQueries::save(m_owner.context().library(), cdId(), shownSelection());
    } catch (const LibraryError &failure) {
        // Locked by another program, or refused by the engine: nothing was changed, and the
        // checks stay so the preparer can try again.
        Messages::error(
            this,
            QStringLiteral(
                "انتخاب‌ها ذخیره نشد و چیزی در کتابخانه تغییر نکرد.\n")
                + failure.message());
        return;
    }
    accept();
}
