/*
 * Shows the subjects of the current media kind as a right-to-left tree, with a "Root" node for the
 * top level, and lets the user add, rename and delete them. The four kind buttons switch
 * context().nav.mediaKind and rebuild the tree. The toolbar images, the popup menu and the Insert,
 * F2 and Delete keys all lead to the same three handlers. Add and rename set a closure on the
 * shared add or edit dialog and open it modally. When OK is pressed, that closure calls change,
 * which runs the query, reports a LibraryError and rebuilds the tree on success. Delete asks first
 * and then calls change directly.
 */
#include "authoring/TTreeForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

#include "authoring/TAddNodeForm.h"
#include "authoring/TEditNodeForm.h"
#include "logic/SubjectTreeBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/SubjectQueries.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"
#include "widgets/SubjectBrowser.h"

namespace {

// A node's record: the subject's id and its parent's. "Root" carries none.
constexpr int idRole = Qt::UserRole;
constexpr int parentIdRole = Qt::UserRole + 1;

// The text of the node made for the top level; that node carries no idRole data, which is how
// isRoot tells it apart from every subject node.
const QString rootText = QStringLiteral("Root");

// Shown by the add, rename and delete handlers when selectedNode finds no single selected node.
const QString chooseBranchText = QStringLiteral("لطفا يکي از  شاخه هاي درخت را انتخاب نماييد");
const QString cannotRenameRootText = QStringLiteral("شما نميتوانيد اين عنوان را ويرايش كنيد");
const QString cannotDeleteRootText = QStringLiteral("شما نميتوانيد اين عنوان را حذف كنيد");
const QString confirmDeleteText = QStringLiteral("آيا واقعا قصد حذف اين شاخه را داريد؟");
// Used both when the editor opens and when a change is tried, since a read-only library refuses
// both alike.
const QString readOnlyText = QStringLiteral(
    "این کتابخانه فقط خواندنی است؛ موضوعات آن را نمی‌توان افزود، "
    "تغییر "
    "داد "
    "یا حذف کرد.");
// The busy message after a change was tried; lockedAtOpenText below is the one given on
// activation, before any change.
const QString lockedText = QStringLiteral(
    "کتابخانه اکنون در دست برنامهٔ دیگری است و این تغییر انجام نشد؛ چیزی تغییر نکرد. کمی بعد دوباره امتحان کنید.");
const QString lockedAtOpenText = QStringLiteral("کتابخانه اکنون در دست برنامهٔ دیگری است؛ تا آن برنامه آن را رها نکند، "
                                                "موضوعات را نمی‌توان تغییر داد.");
// The activation text for any other cause of refusal; refusalText appends the library's message
// after it.
const QString cannotWriteText =
    QStringLiteral("موضوعات این کتابخانه را اکنون نمی‌توان تغییر داد.");
// The text for any other failure of an add, rename or delete; the library's message follows it on
// a new line.
const QString failedText = QStringLiteral("این تغییر در کتابخانه انجام نشد و چیزی تغییر نکرد.");

// The kind of each radio button in order, JvRadioButton1 to JvRadioButton4; the constructor reads
// it with number - 1.
const MediaKind kindOfButton[] = {MediaKind::Books, MediaKind::Film, MediaKind::Sound, MediaKind::Photo};

// Why the library refuses changes, told in Persian: read-only is said alike before and after a
// change is tried; busy and any other cause in the words given, the engine's quoted after the
// other.
QString refusalText(const LibraryError &failure, const QString &busyText, const QString &otherText)
{
    switch (failure.cause()) {
    case LibraryError::Cause::ReadOnly:
        return readOnlyText;
    case LibraryError::Cause::Busy:
        return busyText;
    // Any other cause: the caller's text, a newline, then the library's own message, so the user
    // sees both.
    default:
        return otherText + u'\n' + failure.message();
    }
}

} // namespace

TTreeForm::TTreeForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::TreeForm(), true)
{
    // build creates the layout's controls through createControl, so the tree, buttons and labels
    // can be looked up only after it.
    build();
    m_tree = control<QTreeWidget>(QStringLiteral("TreeView1"));
    // Wires the four kind buttons and their labels; each label's text is the label field of the
    // layout entry with the same name.
    for (int number = 1; number <= 4; ++number) {
        auto *button = control<QRadioButton>(QStringLiteral("JvRadioButton%1").arg(number));
        const MediaKind kind = kindOfButton[number - 1];
        onSignal(button, &QRadioButton::clicked, [this, kind] { JvRadioButtonClick(kind); });
        m_kindButtons.append(button);
        const QString labelName = QStringLiteral("Label%1").arg(number);
        auto *label = control<QLabel>(labelName);
        label->setContentsMargins(0, 0, 0, 0);
        label->setText(layout().control(labelName)->label);
    }
    // Books is checked at construction; buildTree itself reads context().nav.mediaKind.
    m_kindButtons.first()->setChecked(true);
    onClick("Image2", &TTreeForm::Image2Click);
    onClick("Image3", &TTreeForm::Image3Click);
    onClick("Image4", &TTreeForm::Image4Click);
    onClick("Image5", &TTreeForm::Image5Click);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->setLayoutDirection(Qt::RightToLeft);
    // One popup entry: its object name, caption, the key shown beside it and the handler it calls.
    struct Entry
    {
        const char *name;
        QString text;
        QKeySequence key;
        void (TTreeForm::*handler)();
    };
    // The same three handlers as Image2, Image3 and Image4: add, rename and delete.
    const Entry entries[] = {
        {"N1", QStringLiteral("اضافه"), QKeySequence(Qt::Key_Insert), &TTreeForm::Image2Click},
        {"N2", QStringLiteral("ويرايش"), QKeySequence(Qt::Key_F2), &TTreeForm::Image3Click},
        {"N3", QStringLiteral("حدف"), QKeySequence(Qt::Key_Delete), &TTreeForm::Image4Click},
    };
    for (const Entry &entry : entries) {
        QAction *action = m_popup->addAction(entry.text);
        action->setObjectName(QString::fromLatin1(entry.name));
        // Shown beside the entry; the keys themselves are taken in FormKeyDown.
        action->setShortcut(entry.key);
        // WidgetShortcut ties the key to the action's widget, the menu, so the key does not fire
        // from the tree; FormKeyDown handles it there.
        action->setShortcutContext(Qt::WidgetShortcut);
        onSignal(action, &QAction::triggered, entry.handler);
    }
    // With CustomContextMenu the tree emits the click position in viewport coordinates, which
    // TreeView1ContextPopup maps to global ones.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { guarded([this, position] { TreeView1ContextPopup(position); }); });
    // FormKeyDown handles Insert, F2 and Delete, and only while the tree has the focus.
    setKeyPreview(true);
}

QWidget *TTreeForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    // Builds the tree and radio-button kinds named in the layout; any other kind gets nullptr from
    // here.
    if (entry.kind == u"TTreeView") {
        auto *tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setLayoutDirection(Qt::RightToLeft);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setIndentation(19);
        // NoEditTriggers keeps titles from being edited in place; they change only through the
        // rename dialog.
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->setAllColumnsShowFocus(true);
        // The highlight runs under the branch lines too, across the whole row.
        tree->setStyleSheet(QStringLiteral("QTreeView { show-decoration-selected: 1; }"));
        return tree;
    }
    if (entry.kind == u"TJvRadioButton")
        return new QRadioButton(parent);
    return nullptr;
}

void TTreeForm::FormCreate()
{
    // The tree gets a white base before the selection colours are copied across states below.
    QPalette treeColors = m_tree->palette();
    treeColors.setColor(QPalette::Base, Qt::white);
    // The selection stays as visible when the focus is elsewhere (a kind button), and while a
    // dialog opened over the editor disables it: the dialog acts on that selection.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        treeColors.setColor(QPalette::Inactive, role, treeColors.color(QPalette::Active, role));
        treeColors.setColor(QPalette::Disabled, role, treeColors.color(QPalette::Active, role));
    }
    m_tree->setPalette(treeColors);
    // The kind buttons fill their background with white, and the four labels get one fixed text
    // colour.
    for (QRadioButton *button : std::as_const(m_kindButtons)) {
        QPalette colors = button->palette();
        colors.setColor(QPalette::Window, Qt::white);
        button->setPalette(colors);
        button->setAutoFillBackground(true);
    }
    for (int number = 1; number <= 4; ++number) {
        auto *label = control<QLabel>(QStringLiteral("Label%1").arg(number));
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, QColor(109, 111, 18));
        label->setPalette(colors);
    }
}

void TTreeForm::FormActivate()
{
    // The tree is rebuilt at every activation, so it shows the table as it is at that moment.
    buildTree();
    // The warning is given at most once per showing; FormClose clears the flag so the next showing
    // checks again.
    if (m_writeRefusalTold)
        return;
    const Library &library = context().library();
    QString refusal;
    if (library.isReadOnly()) {
        refusal = readOnlyText;
    } else {
        // Only a LibraryError is caught; when the probe passes, refusal stays empty and nothing is
        // said.
        try {
            library.probeWrite();
        } catch (const LibraryError &failure) {
            // Said as a state of the library: no change was tried yet.
            refusal = refusalText(failure, lockedAtOpenText, cannotWriteText);
        }
    }
    if (!refusal.isEmpty()) {
        m_writeRefusalTold = true;
        Messages::warning(this, refusal);
    }
}

void TTreeForm::FormClose()
{
    // Lets the next showing warn again if the library still cannot be written.
    m_writeRefusalTold = false;
}

void TTreeForm::buildTree()
{
    // The skin is loaded first; the tree's direction and the program font are set after it.
    context().skin->load(this);
    m_tree->setLayoutDirection(Qt::RightToLeft);
    copyProgramFont();
    m_tree->clear();
    // Root is always the first top-level item; level-0 subjects become its siblings, not its
    // children.
    QList<QTreeWidgetItem *> topLevel{new QTreeWidgetItem(QStringList{rootText})};
    // The nodes come depth first: a node's parent is the last node made one level up.
    QList<QTreeWidgetItem *> lastAtLevel;
    for (const SubjectTreeNode &subject : loadSubjectTree(context().library(), context().nav.mediaKind)) {
        auto *node = new QTreeWidgetItem(QStringList{subject.title});
        node->setData(0, idRole, subject.id);
        node->setData(0, parentIdRole, subject.parentId);
        if (subject.level == 0)
            topLevel.append(node);
        else
            lastAtLevel[subject.level - 1]->addChild(node);
        // For levels 0, 1, 2, 1 as A, B, C, D: A gives [A]; B joins A, giving [A,B]; C joins B,
        // giving [A,B,C]; D joins lastAtLevel[0] = A, and resize(1) then append leaves [A,D]. A
        // node must never be more than one level deeper than the node before it, or
        // lastAtLevel[level - 1] is out of range.
        lastAtLevel.resize(subject.level);
        lastAtLevel.append(node);
    }
    // The top-level items are added in one call only after every node is linked below them.
    m_tree->addTopLevelItems(topLevel);
}

void TTreeForm::JvRadioButtonClick(MediaKind kind)
{
    context().nav.mediaKind = kind;
    buildTree();
}

QTreeWidgetItem *TTreeForm::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

bool TTreeForm::isRoot(const QTreeWidgetItem *node)
{
    // Only Root lacks idRole data; buildTree sets it on every subject node.
    return !node->data(0, idRole).isValid();
}

qint64 TTreeForm::subjectIdOf(const QTreeWidgetItem *node)
{
    // The id stored by buildTree; for Root it is 0, so the callers check isRoot first.
    return node->data(0, idRole).toLongLong();
}

bool TTreeForm::refusedAsReadOnly()
{
    // Checked before any dialog opens, so a read-only library is reported before anything is
    // typed.
    if (!context().library().isReadOnly())
        return false;
    Messages::warning(this, readOnlyText);
    return true;
}

bool TTreeForm::change(const std::function<void()> &statement)
{
    // Only LibraryError is caught; any other exception passes out of change.
    try {
        statement();
    } catch (const LibraryError &failure) {
        Messages::error(this, refusalText(failure, lockedText, failedText));
        // The false return keeps the add or rename dialog open with the title as typed.
        return false;
    }
    // On success the tree is rebuilt, which also clears the selection, since every item is made
    // anew.
    buildTree();
    return true;
}

TAddNodeForm *TTreeForm::addDialog() const
{
    // The shared dialogs are held in context().windows as base pointers; the cast relies on them
    // being these two types.
    return static_cast<TAddNodeForm *>(context().windows.AddNodeForm);
}

TEditNodeForm *TTreeForm::editDialog() const
{
    return static_cast<TEditNodeForm *>(context().windows.EditNodeForm);
}

void TTreeForm::Image2Click()
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node) {
        Messages::warning(this, chooseBranchText);
        return;
    }
    if (refusedAsReadOnly())
        return;
    // Under Root the new subject gets parent id 0 and becomes top level; under a subject, it gets
    // that subject's id.
    const qint64 parentId = isRoot(node) ? 0 : subjectIdOf(node);
    const MediaKind kind = context().nav.mediaKind;
    // The kind and parent are captured at the click; the closure's return value tells the dialog
    // whether to close.
    addDialog()->setAccept([this, kind, parentId](const QString &title) {
        return change([&] { SubjectQueries::add(context().library(), kind, parentId, title); });
    });
    context().navigator->openModal(addDialog());
}

void TTreeForm::Image3Click()
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node) {
        Messages::warning(this, chooseBranchText);
        return;
    }
    if (isRoot(node)) {
        Messages::error(this, cannotRenameRootText);
        return;
    }
    if (refusedAsReadOnly())
        return;
    const qint64 id = subjectIdOf(node);
    const MediaKind kind = context().nav.mediaKind;
    // setSubject comes before opening, because the dialog's FormActivate reads the stored title of
    // this kind and id.
    editDialog()->setSubject(kind, id);
    editDialog()->setAccept([this, kind, id](const QString &title) {
        return change([&] { SubjectQueries::rename(context().library(), kind, id, title); });
    });
    context().navigator->openModal(editDialog());
}

void TTreeForm::Image4Click()
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node) {
        Messages::warning(this, chooseBranchText);
        return;
    }
    if (isRoot(node)) {
        Messages::error(this, cannotDeleteRootText);
        return;
    }
    if (refusedAsReadOnly())
        return;
    const qint64 id = subjectIdOf(node);
    // The delete runs only when the question is confirmed; its kind is read from nav.mediaKind at
    // that moment.
    if (Messages::warningQuestion(this, confirmDeleteText))
        change([&] { SubjectQueries::remove(context().library(), context().nav.mediaKind, id); });
}

void TTreeForm::Image5Click()
{
    // The browser that opened the editor, as named by nav.treeCaller, reads its subject tree again
    // before this window closes. When there is no such browser, the window just closes.
    const TreeCaller caller = context().nav.treeCaller;
    if (SubjectBrowser *browser = context().subjectBrowser(caller)) {
        // The browser's list selects its first entry when filled; the book browser then lists
        // that subject's books, the media browser leaves its item list as it was.
        browser->rebuildTree();
        if (caller == TreeCaller::BookBrowser)
            browser->showSelectedSubject();
    }
    context().navigator->close(this);
}

void TTreeForm::TreeView1ContextPopup(const QPoint &position)
{
    // A right click selects the node under the mouse before the menu acts on the selection.
    if (QTreeWidgetItem *node = m_tree->itemAt(position))
        m_tree->setCurrentItem(node);
    // The position came in viewport coordinates, so it is mapped from the viewport, not from the
    // tree.
    m_popup->popup(m_tree->viewport()->mapToGlobal(position));
}

bool TTreeForm::FormKeyDown(QKeyEvent *event)
{
    // Keys are taken only while the tree has the focus; a false return leaves the key unhandled
    // here.
    if (focusWidget() != m_tree)
        return false;
    switch (event->key()) {
    case Qt::Key_Insert:
        Image2Click();
        return true;
    case Qt::Key_F2:
        Image3Click();
        return true;
    case Qt::Key_Delete:
        Image4Click();
        return true;
    default:
        return false;
    }
}
