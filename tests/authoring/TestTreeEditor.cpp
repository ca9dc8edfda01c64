/*
 * Drives the program's subject tree editor through its real windows and checks both the tree it
 * shows and the rows stored in the library. Each test builds a small library with TinyLibrary,
 * starts the program on that folder through start(), and installs a message answerer that records
 * every message in m_shown and answers questions with m_answer. Most tests open the editor from
 * the book browser through inEditorFromBookBrowser, act inside it with clicks and keys, close it
 * with Image5, and only then compare results, because their body runs while the editor is modal.
 * shownTree and storedRows give the two views that get compared: paths of the shown nodes, and
 * parent ids and titles in rowid order. cleanup undoes the per-test state (read-only folder,
 * recorded messages, the answer) so every test starts alike.
 */
#include <functional>

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include "store/Library.h"
#include "store/MediaKind.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/Messages.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

const QString chooseBranch = u"لطفا يکي از  شاخه هاي درخت را انتخاب نماييد"_s;
const QString cannotRenameRoot = u"شما نميتوانيد اين عنوان را ويرايش كنيد"_s;
const QString cannotDeleteRoot = u"شما نميتوانيد اين عنوان را حذف كنيد"_s;
const QString confirmDelete = u"آيا واقعا قصد حذف اين شاخه را داريد؟"_s;
// One indentation step in the browsers' subject lists: a subject n levels below the top is listed
// with n copies, e.g. a grandchild as unit + unit + title.
const QString unit = QString(8, u' ');

// Book subjects in three levels, stored out of title order: the editor keeps the stored order.
void fillBookSubjects(TinyLibrary &library)
{
    // Arguments read as kind, id, parent id and title, as the stored rows in deletingABranch show;
    // parent 0 marks a top-level subject, so ids 2 and 4 hang under 1 and id 3 under 2.
    library.subject(MediaKind::Books, 1, 0, u"هنر"_s)
        .subject(MediaKind::Books, 2, 1, u"نقاشی"_s)
        .subject(MediaKind::Books, 3, 2, u"مینیاتور"_s)
        .subject(MediaKind::Books, 4, 1, u"خوشنویسی"_s)
        .subject(MediaKind::Books, 5, 0, u"ادبیات"_s)
        .book(1, u"گلستان"_s)
        .file(1, 5);
}

// Film and photo subjects in their own tables, so the tests that switch kinds see trees different
// from the book tree; the photo subject also carries one item.
void fillMediaSubjects(TinyLibrary &library)
{
    library.subject(MediaKind::Film, 10, 0, u"مستند"_s).subject(MediaKind::Film, 11, 10, u"طبیعت"_s);
    library.subject(MediaKind::Photo, 30, 0, u"معماری"_s).item(MediaKind::Photo, 300, u"کاشی"_s, 30, u".jpg"_s);
}

// The default fill for start(): all three kinds at once.
void fillAll(TinyLibrary &library)
{
    fillBookSubjects(library);
    fillMediaSubjects(library);
}

// The expected book tree as shownTree renders it: "Root" is a top-level row of its own, and the
// stored top-level subjects are its siblings, not its children, so their paths carry no "Root/"
// prefix.
const QStringList bookTree = {u"Root"_s,         u"هنر"_s,   u"هنر/نقاشی"_s, u"هنر/نقاشی/مینیاتور"_s,
                              u"هنر/خوشنویسی"_s, u"ادبیات"_s};

// The folder and its library file made unwritable: by their permissions, and where they do not
// bind (root) by the immutable attribute. False when neither can be done here.
bool makeReadOnly(const QString &folder)
{
    // The library file that the program opens in this folder.
    const QString file = folder + u"/info.dat"_s;
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Both must be unwritable; if either still is, as under root where permission bits do not
    // bind, the immutable attribute is tried instead.
    if (!QFileInfo(file).isWritable() && !QFileInfo(folder).isWritable())
        return true;
    // QProcess::execute returns a non-zero code when chattr fails or cannot be started at all,
    // which yields false and lets the caller skip the test.
    return QProcess::execute(u"chattr"_s, {u"+i"_s, folder}) == 0 && !QFileInfo(folder).isWritable();
}

// How light a picture is, over all its pixels.
qint64 lightnessOf(const QImage &picture)
{
    // A 64-bit sum, since a large picture's per-pixel lightness values (0 to 255 each) can exceed
    // the int range when added up.
    qint64 sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            sum += picture.pixelColor(x, y).lightness();
    }
    return sum;
}

// Undoes makeReadOnly. The immutable attribute is cleared first because an immutable folder
// refuses permission changes; the chattr result is ignored since the attribute may never have been
// set.
void makeWritable(const QString &folder)
{
    QProcess::execute(u"chattr"_s, {u"-i"_s, folder});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(folder + u"/info.dat"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// The subject tree editor of a program run with the authoring tools, opened from the browsers'
// buttons and used with the mouse and the keys, on tiny library files.
class TestTreeEditor : public ProgramTest
{
    Q_OBJECT

private slots:
    // Restores the folder when a test made it read-only, and resets the message log and the answer
    // so no test inherits them.
    void cleanup();

    void openedFromTheBookBrowser();
    void editorLooksAsDesigned();
    void addRenameDeleteByHand();
    void nothingSelected_data();
    void nothingSelected();
    void rootIsRefused_data();
    void rootIsRefused();
    void addBelowRootMakesATopLevelSubject();
    void renameShowsTrimmedAndStoresAsTyped();
    void quotesInTitles();
    void escapeAndCancelChangeNothing_data();
    void escapeAndCancelChangeNothing();
    void deleteAnsweredNoKeepsTheSubject();
    void deletingABranch();
    void kindSwitchedWhileOpenedFromTheMediaBrowser();
    void emptyTableShowsRootAlone();
    void cycleAndIdZeroDoNotHang();
    void refusedStatementIsSaidAndChangesNothing_data();
    void refusedStatementIsSaidAndChangesNothing();
    void readOnlyLibrary();
    void libraryLockedByAnotherProgram();
    void contextMenuActsOnTheRowRightClicked();
    void editorButtonsShowASecondPictureUnderThePointer_data();
    void editorButtonsShowASecondPictureUnderThePointer();

private:
    // Writes the library with fill, starts the program on it and installs the message answerer;
    // tests that must change the folder between these steps do them inline instead.
    void start(const std::function<void(TinyLibrary &)> &fill = fillAll);
    // Runs body inside the editor opened with the book browser's button.
    void inEditorFromBookBrowser(const std::function<void()> &body);

    // Lookups into the program's named windows; each is read afresh on every call rather than
    // cached.
    ProgramWindow *editor() const { return m_program->windows().TreeForm; }
    ProgramWindow *addForm() const { return m_program->windows().AddNodeForm; }
    ProgramWindow *editForm() const { return m_program->windows().EditNodeForm; }
    ProgramWindow *bookBrowser() const { return m_program->windows().pageForm1; }
    ProgramWindow *gallery() const { return m_program->windows().galleryForm; }
    // The editor's tree view, found by its object name inside the editor window.
    QTreeWidget *tree() const { return editor()->control<QTreeWidget>(u"TreeView1"_s); }
    QLineEdit *edit(ProgramWindow *dialog) const { return dialog->control<QLineEdit>(u"Edit1"_s); }
    // The program's shared navigation state, where the editor's media kind and its caller are
    // kept.
    NavigationState &nav() const { return m_program->context.nav; }

    // The tree as shown: every node depth first as the path of its texts.
    QStringList shownTree() const;
    // Finds a shown node by a path in the form that shownTree produces; nullptr when any step is
    // missing.
    QTreeWidgetItem *node(const QString &path) const;
    // Clicks a node the way a user would, by a mouse press at the centre of its row.
    void clickNode(const QString &path, Qt::MouseButton button = Qt::LeftButton) const;
    // Clicks a named picture control of a window; the test fails when it is missing or hidden.
    static void click(ProgramWindow *window, const QString &picture);
    // Types the title into the open dialog and presses Enter.
    void typeAndEnter(ProgramWindow *dialog, const QString &title) const;
    // Rows of a kind's subject table as (parent id, title) pairs in rowid order, so a newly
    // inserted row comes last.
    QList<std::pair<qint64, QString>> storedRows(MediaKind kind) const;

    // Every message shown by the program since start(), in order, with its kind and text.
    QList<Messages::Shown> m_shown;
    // The answer given to every question the program asks, such as the delete confirmation; true
    // unless a test sets it.
    bool m_answer = true;
    // Set when readOnlyLibrary made the folder unwritable, so cleanup knows to restore it.
    bool m_readOnlyFolder = false;
};

void TestTreeEditor::cleanup()
{
    // m_dir is checked as well, because the folder can only be restored while it still exists.
    if (m_readOnlyFolder && m_dir)
        makeWritable(m_dir->path());
    m_readOnlyFolder = false;
    m_shown.clear();
    m_answer = true;
    ProgramTest::cleanup();
}

void TestTreeEditor::start(const std::function<void(TinyLibrary &)> &fill)
{
    {
        // The inner scope ends the TinyLibrary before the program opens the same folder.
        TinyLibrary library(m_dir->path());
        fill(library);
    }
    startAuthoringOnFolder();
    // Installed after startup, so it records the messages the editor shows, such as warnings at
    // open, refusals and questions.
    Messages::setAnswerer([this](const Messages::Shown &shown) {
        m_shown.append(shown);
        return m_answer;
    });
}

void TestTreeEditor::inEditorFromBookBrowser(const std::function<void()> &body)
{
    // The browser must be on screen, since click() refuses a hidden picture control.
    m_program->navigator.show(bookBrowser());
    // Fails the test when the editor never becomes modal; each body in this file ends by clicking
    // Image5, which closes the editor again.
    QVERIFY(whileModal(
        editor(), [&] { click(bookBrowser(), u"JvImage1"_s); }, body));
}

QStringList TestTreeEditor::shownTree() const
{
    QStringList paths;
    // A std::function rather than a bare lambda, because the walk calls itself and a lambda cannot
    // name itself; capturing by reference includes walk.
    const std::function<void(QTreeWidgetItem *, const QString &)> walk = [&](QTreeWidgetItem *item,
                                                                             const QString &above) {
        // Top-level rows get their own text as path, children the parent's path plus '/' and their
        // text, e.g. "هنر/نقاشی" for the first child of the first subject.
        const QString path = above.isEmpty() ? item->text(0) : above + u'/' + item->text(0);
        paths.append(path);
        for (int child = 0; child < item->childCount(); ++child)
            walk(item->child(child), path);
    };
    for (int top = 0; top < tree()->topLevelItemCount(); ++top)
        walk(tree()->topLevelItem(top), QString());
    return paths;
}

QTreeWidgetItem *TestTreeEditor::node(const QString &path) const
{
    // Each step matches one level, top level first; e.g. "هنر/نقاشی/مینیاتور" is three steps down
    // from a top-level row.
    const QStringList steps = path.split(u'/');
    QTreeWidgetItem *found = nullptr;
    for (const QString &step : steps) {
        const int count = found ? found->childCount() : tree()->topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        // The first child with a matching text wins, so of two same-titled siblings only the
        // earlier one can be found.
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = found ? found->child(i) : tree()->topLevelItem(i);
            if (candidate->text(0) == step)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

void TestTreeEditor::clickNode(const QString &path, Qt::MouseButton button) const
{
    QTreeWidgetItem *item = node(path);
    // A failed QVERIFY2 returns only from this helper; the test is still marked failed, with the
    // path as the reason.
    QVERIFY2(item, qPrintable(path));
    // Ancestors are expanded first, because the rows of a collapsed branch have no visible
    // rectangle to click.
    for (QTreeWidgetItem *above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    // Scrolls first so the row's centre lies inside the viewport when the click lands.
    tree()->scrollToItem(item);
    // The click goes to the viewport in its own coordinates, which is where visualItemRect
    // measures.
    QTest::mouseClick(tree()->viewport(), button, {}, tree()->visualItemRect(item).center());
}

void TestTreeEditor::click(ProgramWindow *window, const QString &picture)
{
    PictureControl *control = window->picture(picture);
    QVERIFY2(control && control->isVisible(), qPrintable(picture));
    ProgramHarness::click(control);
}

void TestTreeEditor::typeAndEnter(ProgramWindow *dialog, const QString &title) const
{
    QLineEdit *field = edit(dialog);
    // The field must already have the focus when the dialog opens, so typing reaches it as it
    // would for a user.
    QVERIFY(field->hasFocus() || dialog->focusWidget() == field);
    // Selecting everything first makes the typed title replace a prefilled one, as in a rename.
    field->selectAll();
    typeText(field, title);
    // Confirms the whole title arrived unchanged before it is submitted.
    QCOMPARE(field->text(), title);
    QTest::keyClick(field, Qt::Key_Return);
}

QList<std::pair<qint64, QString>> TestTreeEditor::storedRows(MediaKind kind) const
{
    QList<std::pair<qint64, QString>> rows;
    // Uses the program's own connection, so the rows read are what the program itself stored.
    QSqlQuery query = m_program->context.library().query(
        u"select parent_id, title from %1 order by rowid"_s.arg(MediaKinds::subjectTable(kind)));
    while (query.next())
        rows.append({query.value(0).toLongLong(), query.value(1).toString()});
    return rows;
}

void TestTreeEditor::openedFromTheBookBrowser()
{
    start();
    // A kind other than books is set before opening, so the check below shows that opening from
    // the book browser switches it to Books.
    nav().mediaKind = MediaKind::Photo;
    QStringList shown;
    bool modal = false;
    // Kept as "none" unless some row is selected when the editor opens.
    QString selectedAtOpen = u"none"_s;
    inEditorFromBookBrowser([&] {
        shown = shownTree();
        // Read inside the body, because the editor is only modal while it is open.
        modal = m_program->navigator.isModal(editor());
        if (!tree()->selectedItems().isEmpty())
            selectedAtOpen = tree()->selectedItems().first()->text(0);
        // New nodes are collapsed.
        QVERIFY(!node(u"هنر"_s)->isExpanded());
        // Image5 closes the editor, after which it is hidden and the book browser shows again.
        click(editor(), u"Image5"_s);
    });
    QVERIFY(modal);
    QCOMPARE(shown, bookTree);
    QCOMPARE(selectedAtOpen, u"none"_s);
    QCOMPARE(nav().mediaKind, MediaKind::Books);
    QCOMPARE(nav().treeCaller, TreeCaller::BookBrowser);
    QVERIFY(!editor()->isVisible());
    QVERIFY(bookBrowser()->isVisible());
    // Nothing was said while opening and closing.
    QVERIFY(m_shown.isEmpty());
}

void TestTreeEditor::editorLooksAsDesigned()
{
    start();
    inEditorFromBookBrowser([&] {
        // The tree is right to left, does not edit rows in place, and indents 19 pixels per level.
        QCOMPARE(tree()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(tree()->indentation(), 19);
        QCOMPARE(tree()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(tree()->palette().color(QPalette::Base), QColor(Qt::white));
        // The selected row is highlighted across its whole width, and stays so while a dialog
        // over the editor has the focus and the editor is disabled.
        clickNode(u"ادبیات"_s);
        const QColor highlight = tree()->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect row = tree()->visualItemRect(node(u"ادبیات"_s));
        // Sampled 5 pixels from the row's left edge; in a right-to-left tree the text starts at
        // the right, so this point shows the highlight only when the whole row width is painted.
        QCOMPARE(tree()->viewport()->grab().toImage().pixelColor(row.left() + 5, row.center().y()), highlight);
        QColor underDialog;
        QVERIFY(whileModal(
            addForm(), [&] { click(editor(), u"Image2"_s); },
            [&] {
                // Opening the add dialog disables the tree behind it.
                QVERIFY(!tree()->isEnabled());
                underDialog = tree()->viewport()->grab().toImage().pixelColor(row.left() + 5, row.center().y());
                // BitBtn2 closes the dialog without adding anything, as
                // escapeAndCancelChangeNothing also checks.
                QTest::mouseClick(addForm()->control<QPushButton>(u"BitBtn2"_s), Qt::LeftButton);
            }));
        QCOMPARE(underDialog, highlight);
        // Four labelled radio buttons, one per media kind; only the first is checked because the
        // editor was opened from the book browser.
        const QStringList captions = {u"كتاب"_s, u"فيلم"_s, u"صوت"_s, u"تصوير"_s};
        for (int number = 1; number <= 4; ++number) {
            auto *label = editor()->control<QLabel>(u"Label%1"_s.arg(number));
            QCOMPARE(label->text(), captions[number - 1]);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(109, 111, 18));
            auto *radio = editor()->control<QRadioButton>(u"JvRadioButton%1"_s.arg(number));
            QCOMPARE(radio->palette().color(QPalette::Window), QColor(Qt::white));
            QCOMPARE(radio->isChecked(), number == 1);
        }
        // The tree grows from its right edge: a top-level row starts one indentation in from the
        // right, and a child one more indentation further left.
        const QRect rootRow = tree()->visualItemRect(node(u"Root"_s));
        // The top-level row ends one indentation (19) in from the viewport's right edge; width() -
        // 1 is the last pixel column.
        QCOMPARE(rootRow.right(), tree()->viewport()->width() - 1 - 19);
        node(u"هنر"_s)->setExpanded(true);
        // The child row ends one more indentation further left.
        QCOMPARE(tree()->visualItemRect(node(u"هنر/نقاشی"_s)).right(), rootRow.right() - 19);
        // The row reaches nearly to the left edge, so the row rectangle spans almost the whole
        // width.
        QVERIFY(rootRow.left() < 40);
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(addForm()->windowTitle(), u"AddNodeForm"_s);
    QCOMPARE(editForm()->windowTitle(), u"EditNodeForm"_s);
}

// A person's whole road: add below a subject with Image2 and Enter, rename with F2, delete with
// the Delete key and Yes, close with Image5; the book browser's list shows the outcome.
void TestTreeEditor::addRenameDeleteByHand()
{
    start();
    QStringList afterAdd;
    QStringList afterRename;
    QStringList afterDelete;
    QString renameShown;
    inEditorFromBookBrowser([&] {
        clickNode(u"هنر/نقاشی"_s);
        QVERIFY(whileModal(
            addForm(), [&] { click(editor(), u"Image2"_s); },
            [&] {
                // The add dialog opens with an empty field.
                QCOMPARE(edit(addForm())->text(), QString());
                typeAndEnter(addForm(), u"آبرنگ"_s);
            }));
        QVERIFY(!addForm()->isVisible());
        afterAdd = shownTree();

        // The new subject is selected by its path, one level below its parent.
        clickNode(u"هنر/نقاشی/آبرنگ"_s);
        // F2 and the Delete key act only while the tree has the keyboard focus.
        tree()->setFocus();
        QVERIFY(whileModal(
            editForm(), [&] { QTest::keyClick(tree(), Qt::Key_F2); },
            [&] {
                renameShown = edit(editForm())->text();
                typeAndEnter(editForm(), u"رنگ روغن"_s);
            }));
        afterRename = shownTree();

        clickNode(u"هنر/خوشنویسی"_s);
        tree()->setFocus();
        // The Delete key asks the confirmation question, which m_answer answers yes.
        QTest::keyClick(tree(), Qt::Key_Delete);
        afterDelete = shownTree();
        click(editor(), u"Image5"_s);
    });
    // The added subject is listed after its parent's existing child.
    QCOMPARE(afterAdd,
             (QStringList{u"Root"_s, u"هنر"_s, u"هنر/نقاشی"_s, u"هنر/نقاشی/مینیاتور"_s, u"هنر/نقاشی/آبرنگ"_s,
                          u"هنر/خوشنویسی"_s, u"ادبیات"_s}));
    QCOMPARE(renameShown, u"آبرنگ"_s);
    QCOMPARE(afterRename,
             (QStringList{u"Root"_s, u"هنر"_s, u"هنر/نقاشی"_s, u"هنر/نقاشی/مینیاتور"_s, u"هنر/نقاشی/رنگ روغن"_s,
                          u"هنر/خوشنویسی"_s, u"ادبیات"_s}));
    QCOMPARE(afterDelete,
             (QStringList{u"Root"_s, u"هنر"_s, u"هنر/نقاشی"_s, u"هنر/نقاشی/مینیاتور"_s, u"هنر/نقاشی/رنگ روغن"_s,
                          u"ادبیات"_s}));
    // The delete confirmation is the only message of the whole road.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, Messages::Kind::WarningQuestion);
    QCOMPARE(m_shown[0].text, confirmDelete);

    // The book browser read its subjects again (in its own order, by Persian title), selected
    // the first and listed its books.
    auto *subjects = bookBrowser()->control<TitleListBox>(u"JvListBoxTree"_s);
    // Sorted by title within each level, indented with unit per level; the deleted subject is gone
    // and the renamed one sorts before its sibling.
    QCOMPARE(subjects->titles(),
             (QStringList{u"ادبیات"_s, u"هنر"_s, unit + u"نقاشی"_s, unit + unit + u"رنگ روغن"_s,
                          unit + unit + u"مینیاتور"_s}));
    QCOMPARE(subjects->selectedRow(), 0);
    // The first subject's book, as filed by fillBookSubjects.
    QCOMPARE(bookBrowser()->control<TitleListBox>(u"JvListBox1"_s)->titles(), QStringList{u"گلستان"_s});
}

void TestTreeEditor::nothingSelected_data()
{
    // Each toolbar button pressed with no row selected.
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << u"Image2"_s;
    QTest::newRow("rename") << u"Image3"_s;
    QTest::newRow("delete") << u"Image4"_s;
}

void TestTreeEditor::nothingSelected()
{
    QFETCH(QString, button);
    start();
    bool dialogOpened = true;
    inEditorFromBookBrowser([&] {
        // Image3 would open the rename dialog and the others the add dialog; the delete button
        // opens none, so the add dialog is watched there only to show that nothing opened.
        ProgramWindow *dialog = button == u"Image3" ? editForm() : addForm();
        // No row was clicked, and none is selected when the editor opens, so the button must
        // refuse with a warning.
        dialogOpened = whileModal(dialog, [&] { click(editor(), button); });
        click(editor(), u"Image5"_s);
    });
    QVERIFY(!dialogOpened);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, Messages::Kind::Warning);
    QCOMPARE(m_shown[0].text, chooseBranch);
}

void TestTreeEditor::rootIsRefused_data()
{
    // A row sets either a button name or a key; key 0 means the button is clicked instead.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("rename button") << u"Image3"_s << 0 << cannotRenameRoot;
    QTest::newRow("F2") << QString() << int(Qt::Key_F2) << cannotRenameRoot;
    QTest::newRow("delete button") << u"Image4"_s << 0 << cannotDeleteRoot;
    QTest::newRow("Delete key") << QString() << int(Qt::Key_Delete) << cannotDeleteRoot;
}

void TestTreeEditor::rootIsRefused()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, message);
    start();
    bool dialogOpened = true;
    QStringList shown;
    inEditorFromBookBrowser([&] {
        clickNode(u"Root"_s);
        // Both rename and delete refusals are checked against the rename dialog, which must never
        // open.
        dialogOpened = whileModal(editForm(), [&] {
            if (key) {
                tree()->setFocus();
                QTest::keyClick(tree(), Qt::Key(key));
            } else {
                click(editor(), button);
            }
        });
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    QVERIFY(!dialogOpened);
    // Neither the shown tree nor the five stored book rows change.
    QCOMPARE(shown, bookTree);
    QCOMPARE(m_shown.size(), 1);
    // Root refusals are errors, unlike the warning for having nothing selected.
    QCOMPARE(m_shown[0].kind, Messages::Kind::Error);
    QCOMPARE(m_shown[0].text, message);
    QCOMPARE(storedRows(MediaKind::Books).size(), 5);
}

void TestTreeEditor::addBelowRootMakesATopLevelSubject()
{
    start();
    QStringList shown;
    inEditorFromBookBrowser([&] {
        clickNode(u"Root"_s);
        tree()->setFocus();
        QVERIFY(whileModal(
            addForm(), [&] { QTest::keyClick(tree(), Qt::Key_Insert); }, [&] { typeAndEnter(addForm(), u"فلسفه"_s); }));
        shown = shownTree();
        // After a change the tree is built anew: nothing selected.
        QVERIFY(tree()->selectedItems().isEmpty());
        click(editor(), u"Image5"_s);
    });
    // A subject added under Root is stored with parent 0, so it becomes one more top-level row,
    // listed after the existing ones.
    QCOMPARE(shown, bookTree + QStringList{u"فلسفه"_s});
    QCOMPARE(storedRows(MediaKind::Books).last(), std::make_pair(qint64(0), u"فلسفه"_s));
}

void TestTreeEditor::renameShowsTrimmedAndStoresAsTyped()
{
    // A title stored with a leading space and tab and two trailing spaces.
    start([](TinyLibrary &library) { library.subject(MediaKind::Books, 1, 0, u" \t تاریخ  "_s); });
    QString inDialog;
    QString nodeText;
    inEditorFromBookBrowser([&] {
        // Found by its trimmed text, so the shown node must carry no surrounding blanks.
        nodeText = node(u"تاریخ"_s) ? node(u"تاریخ"_s)->text(0) : QString();
        clickNode(u"تاریخ"_s);
        QVERIFY(whileModal(
            editForm(), [&] { click(editor(), u"Image3"_s); },
            [&] {
                inDialog = edit(editForm())->text();
                QLineEdit *field = edit(editForm());
                // Edits the text in place instead of retyping it: from the trimmed title, two
                // spaces are added at the end and one at the start, giving " تاریخ  ".
                field->end(false);
                typeText(field, u"  "_s);
                field->home(false);
                typeText(field, u" "_s);
                QTest::keyClick(field, Qt::Key_Return);
            }));
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(nodeText, u"تاریخ"_s);
    QCOMPARE(inDialog, u"تاریخ"_s);
    // The rename stores the blanks exactly as typed; only the display and the dialog trim them.
    QCOMPARE(storedRows(MediaKind::Books), (QList<std::pair<qint64, QString>>{{0, u" تاریخ  "_s}}));
}

void TestTreeEditor::quotesInTitles()
{
    start([](TinyLibrary &library) { library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s); });
    // Both quote kinds inside one title, stored and read back unchanged.
    const QString title = u"دیوان 'حافظ' و \"سعدی\""_s;
    QStringList shown;
    QString renameShown;
    inEditorFromBookBrowser([&] {
        clickNode(u"ادبیات"_s);
        QVERIFY(whileModal(
            addForm(), [&] { click(editor(), u"Image2"_s); }, [&] { typeAndEnter(addForm(), title); }));
        shown = shownTree();
        clickNode(u"ادبیات/"_s + title);
        QVERIFY(whileModal(
            editForm(), [&] { click(editor(), u"Image3"_s); },
            [&] {
                renameShown = edit(editForm())->text();
                // Appends one more single quote, leaving the quotes unbalanced.
                typeAndEnter(editForm(), title + u"'"_s);
            }));
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(shown, (QStringList{u"Root"_s, u"ادبیات"_s, u"ادبیات/"_s + title}));
    QCOMPARE(renameShown, title);
    // The renamed row keeps parent 1, the subject it was added under.
    QCOMPARE(storedRows(MediaKind::Books).last(), std::make_pair(qint64(1), title + u"'"_s));
}

void TestTreeEditor::escapeAndCancelChangeNothing_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<bool>("escape");
    QTest::newRow("add, Escape") << false << true;
    QTest::newRow("add, cancel button") << false << false;
    QTest::newRow("rename, Escape") << true << true;
    QTest::newRow("rename, cancel button") << true << false;
}

void TestTreeEditor::escapeAndCancelChangeNothing()
{
    QFETCH(bool, rename);
    QFETCH(bool, escape);
    start();
    bool closedByHand = false;
    inEditorFromBookBrowser([&] {
        clickNode(u"ادبیات"_s);
        ProgramWindow *dialog = rename ? editForm() : addForm();
        QVERIFY(whileModal(
            dialog, [&] { click(editor(), rename ? u"Image3"_s : u"Image2"_s); },
            [&] {
                // Text is typed first, so a closed dialog must also have dropped it.
                typeText(edit(dialog), u"نو"_s);
                if (escape)
                    QTest::keyClick(edit(dialog), Qt::Key_Escape);
                else
                    QTest::mouseClick(dialog->control<QPushButton>(u"BitBtn2"_s), Qt::LeftButton);
                // Checked right away: Escape and BitBtn2 both hide the dialog at once.
                closedByHand = !dialog->isVisible();
            }));
        click(editor(), u"Image5"_s);
    });
    QVERIFY(closedByHand);
    // Five book rows, the last still the unchanged top-level subject, and no message.
    QCOMPARE(storedRows(MediaKind::Books).size(), 5);
    QCOMPARE(storedRows(MediaKind::Books).last().second, u"ادبیات"_s);
    QVERIFY(m_shown.isEmpty());
}

void TestTreeEditor::deleteAnsweredNoKeepsTheSubject()
{
    start();
    // The delete question is answered no.
    m_answer = false;
    QStringList shown;
    inEditorFromBookBrowser([&] {
        clickNode(u"ادبیات"_s);
        click(editor(), u"Image4"_s);
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    // The question is still asked once, but the tree and the stored rows stay as they were.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, Messages::Kind::WarningQuestion);
    QCOMPARE(shown, bookTree);
    QCOMPARE(storedRows(MediaKind::Books).size(), 5);
}

// The deleted subject's branch leaves the tree and the browser's list; the rows below it stay.
void TestTreeEditor::deletingABranch()
{
    start();
    // The browser is set up by hand before the editor opens, so inEditorFromBookBrowser is not
    // used here.
    m_program->navigator.show(bookBrowser());
    auto *subjects = bookBrowser()->control<TitleListBox>(u"JvListBoxTree"_s);
    auto *books = bookBrowser()->control<TitleListBox>(u"JvListBox1"_s);
    // The browser shows هنر, which has no books, when the editor is opened.
    QTest::mouseClick(subjects->viewport(), Qt::LeftButton, {},
                      subjects->visualRect(subjects->model()->index(1, 0)).center());
    QCOMPARE(books->titles(), QStringList{u"هيچ موردي يافت نشد"_s});
    QStringList shown;
    QVERIFY(whileModal(
        editor(), [&] { click(bookBrowser(), u"JvImage1"_s); },
        [&] {
            clickNode(u"هنر"_s);
            click(editor(), u"Image4"_s);
            shown = shownTree();
            click(editor(), u"Image5"_s);
        }));
    // The whole branch leaves the tree, its children with it.
    QCOMPARE(shown, (QStringList{u"Root"_s, u"ادبیات"_s}));
    QCOMPARE(subjects->titles(), QStringList{u"ادبیات"_s});
    // The first subject is selected and its books are listed, the first one current.
    QCOMPARE(subjects->selectedRow(), 0);
    QCOMPARE(books->titles(), QStringList{u"گلستان"_s});
    QCOMPARE(nav().currentBookId, u"1"_s);
    // The children's rows stay stored with parent ids that point to the deleted id 1, which no
    // walk from the top reaches.
    QCOMPARE(
        storedRows(MediaKind::Books),
        (QList<std::pair<qint64, QString>>{{1, u"نقاشی"_s}, {2, u"مینیاتور"_s}, {1, u"خوشنویسی"_s}, {0, u"ادبیات"_s}}));
}

void TestTreeEditor::kindSwitchedWhileOpenedFromTheMediaBrowser()
{
    start();
    // The main window opens the media browser with Image6, and the media browser opens the editor
    // with JvImage4, both modally.
    m_program->navigator.show(m_program->windows().mainForm);
    QStringList photoTree;
    QStringList filmTree;
    QStringList gallerySubjects;
    QVERIFY(whileModal(
        gallery(), [&] { click(m_program->windows().mainForm, u"Image6"_s); },
        [&] {
            QVERIFY(whileModal(
                editor(), [&] { click(gallery(), u"JvImage4"_s); },
                [&] {
                    // The tree shows the photo subjects at first.
                    photoTree = shownTree();
                    // The second radio button switches the editor to films, and the tree is
                    // rebuilt for that kind.
                    QTest::mouseClick(editor()->control<QRadioButton>(u"JvRadioButton2"_s), Qt::LeftButton);
                    filmTree = shownTree();
                    click(editor(), u"Image5"_s);
                }));
            // After the editor closes, the media browser lists the film subjects, indented, with
            // the first selected.
            gallerySubjects = gallery()->control<TitleListBox>(u"JvListBoxTree"_s)->titles();
            QCOMPARE(gallery()->control<TitleListBox>(u"JvListBoxTree"_s)->selectedRow(), 0);
        }));
    QCOMPARE(photoTree, (QStringList{u"Root"_s, u"معماری"_s}));
    QCOMPARE(filmTree, (QStringList{u"Root"_s, u"مستند"_s, u"مستند/طبیعت"_s}));
    // The kind chosen in the editor stays in effect after it closes.
    QCOMPARE(nav().mediaKind, MediaKind::Film);
    QCOMPARE(nav().treeCaller, TreeCaller::MediaBrowser);
    QCOMPARE(gallerySubjects, (QStringList{u"مستند"_s, unit + u"طبیعت"_s}));
}

void TestTreeEditor::emptyTableShowsRootAlone()
{
    // No rows at all: the tree holds Root alone.
    start([](TinyLibrary &) {});
    QStringList shown;
    inEditorFromBookBrowser([&] {
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(shown, QStringList{u"Root"_s});
}

void TestTreeEditor::cycleAndIdZeroDoNotHang()
{
    start([](TinyLibrary &library) {
        // Row 0 has parent 0, rows 2 and 3 are each other's parent, row 4 is its own parent, and
        // row 5 hangs under row 1.
        library.subject(MediaKind::Books, 0, 0, u"صفر"_s)
            .subject(MediaKind::Books, 1, 0, u"یک"_s)
            .subject(MediaKind::Books, 2, 3, u"دور الف"_s)
            .subject(MediaKind::Books, 3, 2, u"دور ب"_s)
            .subject(MediaKind::Books, 4, 4, u"خود"_s)
            .subject(MediaKind::Books, 5, 1, u"دو"_s);
    });
    QStringList shown;
    inEditorFromBookBrowser([&] {
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    // Rows 0 and 1 show as top level and row 5 under row 1; rows 2, 3 and 4 are unreachable from
    // parent 0, so they are not shown, and row 0 gains no children of its own.
    QCOMPARE(shown, (QStringList{u"Root"_s, u"صفر"_s, u"یک"_s, u"یک/دو"_s}));
}

void TestTreeEditor::refusedStatementIsSaidAndChangesNothing_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("add") << u"insert"_s;
    QTest::newRow("rename") << u"update"_s;
    QTest::newRow("delete") << u"delete"_s;
}

void TestTreeEditor::refusedStatementIsSaidAndChangesNothing()
{
    QFETCH(QString, statement);
    start([&](TinyLibrary &library) { fillAll(library); });
    // Made on the program's own connection: a library that carries a trigger is not opened.
    m_program->context.library().exec(u"create trigger refuse before %1 on Tree begin "
                                      "select raise(abort, 'this library refuses changes'); end"_s.arg(statement));
    QStringList shown;
    bool dialogStayed = false;
    QStringList filmTree;
    inEditorFromBookBrowser([&] {
        clickNode(u"ادبیات"_s);
        if (statement == u"delete") {
            // The delete question is answered yes by default, so the delete statement is actually
            // attempted.
            QTest::keyClick(tree(), Qt::Key_Delete);
        } else {
            ProgramWindow *dialog = statement == u"insert" ? addForm() : editForm();
            QVERIFY(whileModal(
                dialog, [&] { click(editor(), statement == u"insert" ? u"Image2"_s : u"Image3"_s); },
                [&] {
                    typeAndEnter(dialog, u"تازه"_s);
                    // The title is kept to try again or cancel.
                    dialogStayed = dialog->isVisible() && edit(dialog)->text() == u"تازه"_s;
                }));
        }
        shown = shownTree();
        // The editor goes on: another kind is shown and changed.
        QTest::mouseClick(editor()->control<QRadioButton>(u"JvRadioButton2"_s), Qt::LeftButton);
        clickNode(u"مستند/طبیعت"_s);
        // Yes again, for the film delete question.
        m_answer = true;
        QTest::keyClick(tree(), Qt::Key_Delete);
        filmTree = shownTree();
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(shown, bookTree);
    QCOMPARE(filmTree, (QStringList{u"Root"_s, u"مستند"_s}));
    QVERIFY(dialogStayed || statement == u"delete");
    // Counted by kind, because the delete case also records its confirmation question.
    const auto errors = std::count_if(m_shown.cbegin(), m_shown.cend(),
                                      [](const Messages::Shown &shown) { return shown.kind == Messages::Kind::Error; });
    QCOMPARE(errors, 1);
    const auto error = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                    [](const Messages::Shown &shown) { return shown.kind == Messages::Kind::Error; });
    // The program's own words come first, then the SQLite text.
    QVERIFY2(error->text.startsWith(u"این تغییر در کتابخانه انجام نشد و چیزی تغییر نکرد."_s), qPrintable(error->text));
    QVERIFY(error->text.contains(u"this library refuses changes"_s));
    // Nothing of the refused change reached the book rows.
    QCOMPARE(storedRows(MediaKind::Books).size(), 5);
    QCOMPARE(storedRows(MediaKind::Books).last(), std::make_pair(qint64(0), u"ادبیات"_s));
}

void TestTreeEditor::readOnlyLibrary()
{
    {
        TinyLibrary library(m_dir->path());
        fillAll(library);
    }
    m_readOnlyFolder = makeReadOnly(m_dir->path());
    // makeReadOnly left the folder unchanged, so there is nothing to restore in cleanup.
    if (!m_readOnlyFolder)
        QSKIP("the library folder cannot be made read-only here");
    startAuthoringOnFolder();
    // Every question is answered yes, so a missing question shows that none was asked.
    Messages::setAnswerer([this](const Messages::Shown &shown) {
        m_shown.append(shown);
        return true;
    });

    QStringList shown;
    QList<Messages::Shown> atOpen;
    bool anyDialogOpened = false;
    inEditorFromBookBrowser([&] {
        // The messages shown while the editor opens.
        atOpen = m_shown;
        shown = shownTree();
        clickNode(u"ادبیات"_s);
        // Neither dialog may open on a read-only library.
        anyDialogOpened |= whileModal(addForm(), [&] { click(editor(), u"Image2"_s); });
        anyDialogOpened |= whileModal(editForm(), [&] { click(editor(), u"Image3"_s); });
        QTest::keyClick(tree(), Qt::Key_Delete);
        click(editor(), u"Image5"_s);
    });
    QVERIFY(m_program->context.library().isReadOnly());
    QCOMPARE(shown, bookTree);
    QVERIFY(!anyDialogOpened);
    QCOMPARE(atOpen.size(), 1);
    QCOMPARE(atOpen[0].kind, Messages::Kind::Warning);
    QVERIFY2(atOpen[0].text.contains(u"فقط خواندنی"_s), qPrintable(atOpen[0].text));
    // Add, rename and delete each refused with the same words; no question was asked.
    QCOMPARE(m_shown.size(), 4);
    for (const Messages::Shown &refusal : std::as_const(m_shown))
        QCOMPARE(refusal.text, atOpen[0].text);
    QCOMPARE(storedRows(MediaKind::Books).size(), 5);
}

// Another program holds the library for writing: the editor says so when it opens, an add is
// refused with the reason and changes nothing, and once the lock is gone the add lands.
void TestTreeEditor::libraryLockedByAnotherProgram()
{
    start();
    // A second connection to the same library file.
    const std::unique_ptr<Library> otherProgram = Library::open(m_dir->filePath(u"info.dat"_s));
    // begin immediate takes SQLite's write lock at once and keeps it until rollback, so the
    // program's own writes fail meanwhile.
    otherProgram->exec(u"begin immediate"_s);
    QList<Messages::Shown> atOpen;
    QList<Messages::Shown> atAdd;
    bool dialogStayed = false;
    QStringList shown;
    inEditorFromBookBrowser([&] {
        atOpen = m_shown;
        clickNode(u"ادبیات"_s);
        QVERIFY(whileModal(
            addForm(), [&] { click(editor(), u"Image2"_s); },
            [&] {
                typeAndEnter(addForm(), u"نظم"_s);
                // Only the messages after those at open.
                atAdd = m_shown.mid(atOpen.size());
                dialogStayed = addForm()->isVisible();
                // Releases the lock while the dialog is still open and still holds the typed
                // title.
                otherProgram->rollback();
                // Return again retries the same add, which now succeeds and closes the dialog.
                QTest::keyClick(edit(addForm()), Qt::Key_Return);
            }));
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(atOpen.size(), 1);
    QCOMPARE(atOpen[0].kind, Messages::Kind::Warning);
    QVERIFY2(atOpen[0].text.contains(u"در دست برنامهٔ دیگری"_s), qPrintable(atOpen[0].text));
    QCOMPARE(atAdd.size(), 1);
    QCOMPARE(atAdd[0].kind, Messages::Kind::Error);
    QVERIFY2(atAdd[0].text.contains(u"چیزی تغییر نکرد"_s), qPrintable(atAdd[0].text));
    QVERIFY(dialogStayed);
    QCOMPARE(shown, bookTree + QStringList{u"ادبیات/نظم"_s});
    // One more row than the five filled.
    QCOMPARE(storedRows(MediaKind::Books).size(), 6);
}

void TestTreeEditor::contextMenuActsOnTheRowRightClicked()
{
    start();
    QString selectedByRightClick;
    bool menuRightToLeft = false;
    QStringList entries;
    QStringList shown;
    inEditorFromBookBrowser([&] {
        // Another row is selected first, so the right click must move the selection.
        clickNode(u"ادبیات"_s);
        clickNode(u"هنر"_s, Qt::RightButton);
        const QPoint at = tree()->visualItemRect(node(u"هنر"_s)).center();
        // The context menu is requested with an explicit event, because a simulated mouse click
        // does not raise one.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree()->viewport(), &request);
        auto *menu = editor()->findChild<QMenu *>(u"PopupMenu1"_s);
        QVERIFY(menu);
        // Waits until the menu actually shows.
        QTRY_VERIFY(menu->isVisible());
        // value(0) yields nullptr when nothing is selected, and then an empty string is kept.
        selectedByRightClick = tree()->selectedItems().value(0) ? tree()->selectedItems().value(0)->text(0) : QString();
        menuRightToLeft = menu->layoutDirection() == Qt::RightToLeft;
        for (QAction *action : menu->actions())
            entries.append(action->objectName() + u' ' + action->text());
        QAction *add = menu->findChild<QAction *>(u"N1"_s);
        QVERIFY(add);
        QVERIFY(whileModal(
            addForm(), [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(add).center()); },
            [&] { typeAndEnter(addForm(), u"تذهیب"_s); }));
        shown = shownTree();
        click(editor(), u"Image5"_s);
    });
    QCOMPARE(selectedByRightClick, u"هنر"_s);
    QVERIFY(menuRightToLeft);
    QCOMPARE(entries, (QStringList{u"N1 اضافه"_s, u"N2 ويرايش"_s, u"N3 حدف"_s}));
    // The added subject goes under the right-clicked row, after its existing children.
    QCOMPARE(shown,
             (QStringList{u"Root"_s, u"هنر"_s, u"هنر/نقاشی"_s, u"هنر/نقاشی/مینیاتور"_s, u"هنر/خوشنویسی"_s,
                          u"هنر/تذهیب"_s, u"ادبیات"_s}));
}

void TestTreeEditor::editorButtonsShowASecondPictureUnderThePointer_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("book browser") << u"pageForm1"_s << u"JvImage1"_s;
    QTest::newRow("media browser") << u"galleryForm"_s << u"JvImage4"_s;
}

void TestTreeEditor::editorButtonsShowASecondPictureUnderThePointer()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    start();
    ProgramWindow *browser = window == u"pageForm1" ? bookBrowser() : gallery();
    // Photo is set before showing so the media browser opens on a kind it shows.
    nav().mediaKind = MediaKind::Photo;
    m_program->navigator.show(browser);
    PictureControl *picture = browser->picture(button);
    QVERIFY(picture->isVisible());
    const QPoint middle(picture->width() / 2, picture->height() / 2);
    // The picture as drawn with the pointer off it.
    const QImage plain = picture->grab().toImage();
    // A point of the browser window away from the picture, so hovering starts from outside it.
    QTest::mouseMove(browser, QPoint(5, 590));
    QTest::mouseMove(picture, middle);
    // Under the pointer a brighter picture shows; the test waits until the grab is lighter overall
    // than the plain one.
    QTRY_VERIFY(lightnessOf(picture->grab().toImage()) > lightnessOf(plain));
    QTest::mouseMove(browser, QPoint(5, 590));
    // Moving away brings back exactly the plain picture.
    QTRY_COMPARE(picture->grab().toImage(), plain);
}

GANJINE_TEST_MAIN(TestTreeEditor)
#include "TestTreeEditor.moc"
