/*
 * Drives the main menu's authoring menu through real input events and checks each of its items:
 * new and edit style, the theme designer, CD item selection and export. Each test builds a small
 * library in the test folder with an optional fill, starts a program harness on it and shows the
 * main menu, then opens the menu by F10 and clicks an item by its action's object name. Dialog and
 * modal-window helpers run a callback while the dialog or window is up, so the callbacks read and
 * work its controls before it closes. Results are checked in the harness's message list, the
 * navigation state and the Export rows read back from the library. A recording style editor is put
 * in the program context when a test only checks which editor call the menu made; cleanup clears
 * it and the folder asker.
 */
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "designer/TthemeUnitForm.h"
#include "authoring/CdSelectionDialog.h"
#include "authoring/ExportTargetDialog.h"
#include "authoring/FolderQuestion.h"
#include "authoring/StylePickerDialog.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/StyleQueries.h"
#include "store/MediaKind.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "support/WhileDialog.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/StyleEditor.h"

using namespace Qt::StringLiterals;

namespace {

// The menu's expected item texts in order; each empty string is a separator, whose action text is
// empty.
const QStringList menuItems = {u"شیوه جدید..."_s,
                               u"ویرایش شیوه..."_s,
                               QString(),
                               u"انتخاب موارد CD..."_s,
                               u"تهیه خروجی..."_s,
                               QString(),
                               u"طراحی پوسته (Ctrl+Shift+D)"_s};
// Expected message when the program context has no style editor.
const QString noEditor =
    u"ویرایشگر شیوه‌ها در این اجرای برنامه در دسترس نیست."_s;
// Expected message when edit style finds no styles in the library.
const QString noStyles = u"این کتابخانه هیچ شیوه‌ای ندارد."_s;
// Expected message when the Export table holds no rows for any CD.
const QString noExportRows =
    u"هیچ موردی برای خروجی انتخاب نشده است. نخست با «انتخاب موارد CD» موارد یک CD را برگزینید."_s;

// The style sheet editor as the menu meets it: it says which road was taken and opens the
// editor's window modally, as the editor does.
class RecordingStyleEditor : public StyleEditor
{
public:
    // Keeps the navigator by reference and the window pointer; neither is owned, so both must
    // outlive the editor, which cleanup destroys before the base cleanup runs.
    RecordingStyleEditor(Navigator &navigator, ProgramWindow *window)
        : m_navigator(navigator),
          m_window(window)
    {
    }
    void editNewStyle() override
    {
        // Records the road taken; tests compare calls after the window closes, e.g. a list holding
        // only "new".
        calls << u"new"_s;
        open();
    }
    void editStyle(const QString &styleId) override
    {
        // Records e.g. "edit 7" for style 7, the id the picker passed.
        calls << u"edit "_s + styleId;
        open();
    }
    QStringList calls;

private:
    // Shared by both roads: the window is hidden, then opened modally through the navigator, so
    // the tests can see it go modal and find it hidden once it closes.
    void open()
    {
        m_navigator.hide(m_window);
        m_navigator.openModal(m_window);
    }
    Navigator &m_navigator;
    ProgramWindow *m_window;
};

// Texts of all actions in menu order, separators included as empty strings, for comparing with
// menuItems.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// The rows of one CD id as stored, "part id", sorted.
QStringList exportRows(const Library &library, qint64 cdId)
{
    // The CD id is bound to the placeholder, so rows of other CDs are left out.
    QSqlQuery query = library.query(u"select part, id from Export where cd_id = ?"_s, {cdId});
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + u' ' + query.value(1).toString();
    // Sorted by code point, so uppercase parts come before lowercase: "Film 2", "Photo 7", "book
    // 0".
    rows.sort();
    return rows;
}

void addExportRow(TinyLibrary &library, qint64 cdId, const QString &part, qint64 id)
{
    // Writes one Export row straight into the test library, before the harness opens it.
    library.db().exec(u"insert into Export (cd_id, part, id) values (?, ?, ?)"_s, {cdId, part, id});
}

// Films 1 (a title that looks like markup, first in Persian order) and 2, a sound 4, photos 6 and 7; CD 3 carries the books, film 2 and photo 7, and
// CD 8 film 1.
void fillItems(TinyLibrary &library)
{
    // Chained calls add the five items with the kinds, ids and titles listed above.
    library.item(MediaKind::Film, 1, u"<b>آبشار</b>"_s, 1)
        .item(MediaKind::Film, 2, u"بهار"_s, 1)
        .item(MediaKind::Sound, 4, u"نوای نی"_s, 1)
        .item(MediaKind::Photo, 6, u"کوه"_s, 1)
        .item(MediaKind::Photo, 7, u"دریا"_s, 1);
    // The book part with id 0 is the row the dialog shows as the checked books box for CD 3.
    addExportRow(library, 3, u"book"_s, 0);
    addExportRow(library, 3, u"Film"_s, 2);
    addExportRow(library, 3, u"Photo"_s, 7);
    // CD 8 keeps one row, so it is offered as a second existing CD.
    addExportRow(library, 8, u"Film"_s, 1);
}

// With visibleOnly, rows hidden by the dialog's filter are skipped; otherwise every row is listed
// in list order.
QStringList itemTexts(const QListWidget *list, bool visibleOnly = false)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (!visibleOnly || !list->item(row)->isHidden())
            texts << list->item(row)->text();
    }
    return texts;
}

// Texts of rows whose check state is Checked; partly checked rows are left out.
QStringList checkedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            texts << list->item(row)->text();
    }
    return texts;
}

} // namespace

// The authoring menu of the main menu, driven as a preparer drives it.
class TestAuthoringMenu : public ProgramTest
{
    Q_OBJECT
private slots:
    void cleanup();
    void menuOpensOnlyForAuthoring_data();
    void menuOpensOnlyForAuthoring();
    void newStyleOpensTheStyleEditor();
    void styleItemsWithoutAnEditorSayWhy_data();
    void styleItemsWithoutAnEditorSayWhy();
    void editStyleOpensThePickedStyle_data();
    void editStyleOpensThePickedStyle();
    void designerStartsOnTheMainMenuOnce();
    void editStyleWithoutStylesSaysSo();
    void exportAsksForCdAndFolder_data();
    void exportAsksForCdAndFolder();
    void exportWithoutSelectedItemsSaysSo();
    void cdSelectionShowsAndWritesTheChecks();
    void cdSelectionFollowsTheCdIdGiven();
    void cdSelectionFilterHidesTitlesNotChecks();
    void refusedCdSelectionSaysSoAndChangesNothing();
    void lockedLibraryIsSaidAndTheProgramGoesOn_data();
    void lockedLibraryIsSaidAndTheProgramGoesOn();
    void readOnlyLibraryTakesNoCdSelection();
    void newStyleFromTheMenuIsSaved();
    void exportFromTheMenuWritesTheFolder();

private:
    // Builds the library, starts the harness and shows the main menu; it must run before anything
    // that uses m_program.
    void start(bool authoring, const std::function<void(TinyLibrary &)> &fill = {});
    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }
    // Looked up by object name under the main menu; null when the program runs without authoring,
    // as menuOpensOnlyForAuthoring checks.
    QMenu *authoringMenu() const { return mainMenu()->findChild<QMenu *>(u"authoringMenu"_s); }
    // As the platform delivers a right click: the context menu event at the pointer.
    static void rightClick(QWidget *target, const QPoint &at);
    // F10, then a click on the menu's item.
    void chooseMenuItem(const char *actionName);
    // Creates the recording editor on the style window and puts it in the program context; call
    // after start.
    RecordingStyleEditor *installStyleEditor();
    static void clickButton(QDialog *dialog, const char *name);
    static void toggleItem(QListWidget *list, int row);
    static void showTab(QTabWidget *tabs, int index);
    // On the box or its text: a check box wider than those takes no click beside them.
    static void clickCheckBox(QCheckBox *box);

    // Owns the recording editor; the program context holds only a raw pointer to it.
    std::unique_ptr<RecordingStyleEditor> m_styleEditor;
};

void TestAuthoringMenu::cleanup()
{
    // Clears the folder question's asker, whose lambdas capture a test's local QTemporaryDir by
    // reference.
    FolderQuestion::setAsker({});
    // The context pointer is cleared before the editor is destroyed, so the context never points
    // at a freed editor; m_program may be null if a test skipped before starting.
    if (m_program)
        m_program->context.styleEditor = nullptr;
    m_styleEditor.reset();
    ProgramTest::cleanup();
}

void TestAuthoringMenu::start(bool authoring, const std::function<void(TinyLibrary &)> &fill)
{
    {
        // The inner scope destroys the library object before the harness opens the same folder.
        TinyLibrary library(m_dir->path());
        if (fill)
            fill(library);
    }
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    // The authoring flag goes in before createWindows, so the windows are made with it already
    // set.
    m_program->context.authoring = authoring;
    m_program->createWindows();
    m_program->navigator.show(mainMenu());
    // Waits until the main menu has focus, as the F10 key in later steps goes to the active
    // window.
    QTRY_VERIFY(mainMenu()->isActiveWindow());
}

void TestAuthoringMenu::rightClick(QWidget *target, const QPoint &at)
{
    // Reason Mouse with both the local and the global position, as a real right click carries
    // them.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // sendEvent delivers the event at once, before returning.
    QApplication::sendEvent(target, &event);
}

void TestAuthoringMenu::chooseMenuItem(const char *actionName)
{
    // The key goes to the active window: after a dialog, once the main menu has it again.
    QTRY_VERIFY(mainMenu()->isActiveWindow());
    // F10 on the main menu is the road that opens the authoring menu.
    QTest::keyClick(mainMenu(), Qt::Key_F10);
    QMenu *menu = authoringMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The item is found by its QAction object name, e.g. "exportAction".
    auto *action = menu->findChild<QAction *>(QLatin1String(actionName));
    QVERIFY2(action, actionName);
    // Clicks the center of the item's rectangle in the menu, as a mouse would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

RecordingStyleEditor *TestAuthoringMenu::installStyleEditor()
{
    // The editor opens the style window, AddCssForm, modally through the harness's navigator.
    m_styleEditor = std::make_unique<RecordingStyleEditor>(m_program->navigator, m_program->windows().AddCssForm);
    m_program->context.styleEditor = m_styleEditor.get();
    return m_styleEditor.get();
}

void TestAuthoringMenu::clickButton(QDialog *dialog, const char *name)
{
    // Looks up the button by object name; the checks fail the test if it is missing or disabled,
    // so a disabled button is never clicked without notice.
    auto *button = dialog->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestAuthoringMenu::toggleItem(QListWidget *list, int row)
{
    // A click picks the row; Space turns its check, as the keyboard does in any list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    // Confirms the click hit the intended row before Space toggles it.
    QCOMPARE(list->currentRow(), row);
    QTest::keyClick(list, Qt::Key_Space);
}

void TestAuthoringMenu::showTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    // Clicks the tab header rather than setting the index, so the tab bar's own handling runs.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void TestAuthoringMenu::clickCheckBox(QCheckBox *box)
{
    // Builds the same style option the box paints with, text included, so the style reports the
    // click area the box really accepts.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // SE_CheckBoxClickRect covers the indicator and the label; its center lies inside the area the
    // box takes clicks on.
    const QRect clickable = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    const bool wasChecked = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, {}, clickable.center());
    // One click must flip the state, e.g. checked to unchecked.
    QCOMPARE(box->isChecked(), !wasChecked);
}

void TestAuthoringMenu::menuOpensOnlyForAuthoring_data()
{
    QTest::addColumn<bool>("authoring");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");

    // Three roads: F10, a right click on the background picture, and a right click on a picture
    // button; only authoring with F10 or the background opens the menu.
    QTest::newRow("viewer, F10") << false << u"key"_s << false;
    QTest::newRow("viewer, right click") << false << u"background"_s << false;
    QTest::newRow("authoring, F10") << true << u"key"_s << true;
    QTest::newRow("authoring, right click on the background") << true << u"background"_s << true;
    QTest::newRow("authoring, right click on a picture button") << true << u"button"_s << false;
}

void TestAuthoringMenu::menuOpensOnlyForAuthoring()
{
    QFETCH(bool, authoring);
    QFETCH(QString, how);
    QFETCH(bool, opens);
    start(authoring);

    if (how == u"key"_s)
        QTest::keyClick(mainMenu(), Qt::Key_F10);
    else if (how == u"background"_s)
        rightClick(mainMenu()->picture(u"Image1"_s), QPoint(200, 450));
    else
        rightClick(mainMenu()->picture(u"Image3"_s), QPoint(20, 10));

    QMenu *menu = authoringMenu();
    // The menu object exists only when authoring.
    QCOMPARE(menu != nullptr, authoring);
    if (!opens) {
        // Both roads act at once, within the event: nothing came up then, nor after it.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!menu || !menu->isVisible());
        return;
    }
    // Opening is polled for, as the popup may come up after the event.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), menu);
    // Right to left, the same font as the main menu, and the listed items in order.
    QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(actionTexts(menu), menuItems);
    QCOMPARE(menu->font(), mainMenu()->font());
    // The items are drawn against the menu's right edge, as right-to-left text is.
    const QImage drawn = menu->grab().toImage();
    // Inside the menu's frame, which the item's rectangle reaches.
    const QRect row = menu->actionGeometry(menu->actions().at(1)).adjusted(3, 0, -3, 0);
    // The row's left edge, inside the frame, gives the background gray; the label is drawn away
    // from it.
    const int background = qGray(drawn.pixel(row.left(), row.center().y()));
    int inkLeft = row.right();
    int inkRight = row.left();
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            // Ink is any pixel more than 80 gray levels darker than the background; inkLeft and
            // inkRight close in on its span from the row's opposite ends.
            if (qGray(drawn.pixel(x, y)) < background - 80) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    // Some ink was found, so the row was drawn.
    QVERIFY(inkLeft < inkRight);
    // The gap right of the ink must be smaller than the gap left of it, e.g. a row from 3 to 197
    // with ink from 120 to 190 gives 7 < 117.
    QVERIFY2(
        row.right() - inkRight < inkLeft - row.left(),
        qPrintable(u"ink from %1 to %2 in %3 to %4"_s.arg(inkLeft).arg(inkRight).arg(row.left()).arg(row.right())));
    // Escape closes it and takes no road.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Escape shows no message.
    QVERIFY(m_program->messages.isEmpty());
}

void TestAuthoringMenu::newStyleOpensTheStyleEditor()
{
    start(true);
    RecordingStyleEditor *editor = installStyleEditor();
    ProgramWindow *styleWindow = m_program->windows().AddCssForm;

    // Read while the window is up, since after it closes it is no longer modal.
    bool modal = false;
    QVERIFY(whileModal(
        styleWindow, [&] { chooseMenuItem("newStyleAction"); },
        [&] { modal = m_program->navigator.isModal(styleWindow); }));
    QVERIFY(modal);
    // Exactly one call, the new-style road.
    QCOMPARE(editor->calls, QStringList{u"new"_s});
    // The window is closed again once the modal run ends.
    QVERIFY(!styleWindow->isVisible());
    QVERIFY(m_program->messages.isEmpty());
}

void TestAuthoringMenu::styleItemsWithoutAnEditorSayWhy_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("new style") << u"newStyleAction"_s;
    QTest::newRow("edit style") << u"editStyleAction"_s;
}

void TestAuthoringMenu::styleItemsWithoutAnEditorSayWhy()
{
    QFETCH(QString, item);
    // One style exists, so edit style would otherwise reach the picker; the missing editor is what
    // stops both items.
    start(true, [](TinyLibrary &library) { library.style(3, u"متن"_s, u"color: red;"_s); });
    m_program->context.styleEditor = nullptr;

    bool picked = false;
    // Neither the style window nor the picker may come up; only the message is shown.
    const bool opened = whileModal(m_program->windows().AddCssForm, [&] {
        picked = whileDialog<StylePickerDialog>([&] { chooseMenuItem(qPrintable(item)); });
    });
    QVERIFY(!opened);
    QVERIFY(!picked);
    QCOMPARE(m_program->messages, QStringList{noEditor});
}

void TestAuthoringMenu::editStyleOpensThePickedStyle_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");

    // Each road picks the second row, style 7; cancel opens nothing.
    QTest::newRow("edit button") << u"button"_s << u"7"_s;
    QTest::newRow("double click") << u"double click"_s << u"7"_s;
    QTest::newRow("Enter") << u"Enter"_s << u"7"_s;
    QTest::newRow("cancel") << u"cancel"_s << QString();
}

void TestAuthoringMenu::editStyleOpensThePickedStyle()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    start(true, [](TinyLibrary &library) {
        // Style 7's title holds markup and style 12 has an empty title and null CSS, to check the
        // picker shows them as stored.
        library.style(3, u"متن"_s, u"color: red;"_s)
            .style(7, u"<i>عنوان</i>"_s, u"font-weight: bold;"_s)
            .style(12, QString(), QVariant());
    });
    RecordingStyleEditor *editor = installStyleEditor();
    ProgramWindow *styleWindow = m_program->windows().AddCssForm;
    // A page id set beforehand, to see whether the pick replaces it.
    m_program->context.nav.currentPageId = u"41"_s;

    QStringList titles;
    QStringList numbers;
    QString pageIdInEditor;
    bool picked = false;
    // whileModal runs the picker as its action and reads the current page id while the style
    // window is up.
    const bool opened = whileModal(
        styleWindow,
        [&] {
            picked = whileDialog<StylePickerDialog>(
                [&] { chooseMenuItem("editStyleAction"); },
                [&](StylePickerDialog *dialog) {
                    auto *list = dialog->findChild<QTreeWidget *>(u"styleList"_s);
                    for (int row = 0; row < list->topLevelItemCount(); ++row) {
                        titles << list->topLevelItem(row)->text(0);
                        numbers << list->topLevelItem(row)->text(1);
                    }
                    // The second row is selected by a click before each road acts on it.
                    const QRect second = list->visualItemRect(list->topLevelItem(1));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
                    if (how == u"button"_s)
                        clickButton(dialog, "editButton");
                    else if (how == u"double click"_s)
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
                    else if (how == u"Enter"_s)
                        QTest::keyClick(list, Qt::Key_Return);
                    else
                        clickButton(dialog, "cancelButton");
                });
        },
        [&] { pageIdInEditor = m_program->context.nav.currentPageId; });

    // The picker came up in every row, cancel included.
    QVERIFY(picked);
    // Titles as typed, markup and all; the untitled style by its number.
    QCOMPARE(titles, (QStringList{u"متن"_s, u"<i>عنوان</i>"_s, QString()}));
    QCOMPARE(numbers, (QStringList{u"3"_s, u"7"_s, u"12"_s}));
    // The style window opens for the three picking roads only.
    QCOMPARE(opened, !expected.isEmpty());
    if (expected.isEmpty()) {
        QVERIFY(editor->calls.isEmpty());
        // Cancel leaves the page id as it was.
        QCOMPARE(m_program->context.nav.currentPageId, u"41"_s);
        return;
    }
    // The menu put style 7's id in the page id before opening the editor.
    QCOMPARE(pageIdInEditor, expected);
    QCOMPARE(editor->calls, QStringList{u"edit "_s + expected});
}

void TestAuthoringMenu::designerStartsOnTheMainMenuOnce()
{
    start(true);
    TthemeUnitForm *designer = m_program->windows().themeUnitForm;
    chooseMenuItem("designAction");
    // Design mode is polled for; the main menu is the window being designed.
    QTRY_VERIFY(designer->isDesigning());
    QCOMPARE(designer->skinTarget(), mainMenu());

    // The background is the designer's now: a press selects it and shows the handles.
    QWidget *background = mainMenu()->component(u"Image1"_s);
    // A press at (40, 500) lands on the background.
    QTest::mousePress(background, Qt::LeftButton, {}, QPoint(40, 500));
    QCOMPARE(designer->selectedControl(), background);
    // Handle 0 shows on the main menu itself.
    QVERIFY(designer->node(0)->isVisible());
    QCOMPARE(designer->node(0)->parentWidget(), mainMenu());
    QTest::mouseRelease(background, Qt::LeftButton, {}, QPoint(40, 500));

    // A second entry, by the shortcut, is refused with a message.
    QTest::keyClick(mainMenu(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+D a second time yields exactly one message.
    QTRY_COMPARE(m_program->messages.size(), 1);
    QVERIFY(m_program->messages.constFirst().contains(u"يك بار"_s));
    // No second set of handles appears: only one Node0 exists under the main menu.
    QCOMPARE(mainMenu()->findChildren<QWidget *>(u"Node0"_s).size(), 1);
}

void TestAuthoringMenu::editStyleWithoutStylesSaysSo()
{
    start(true);
    RecordingStyleEditor *editor = installStyleEditor();
    // With no styles the picker never opens.
    const bool picked = whileDialog<StylePickerDialog>([&] { chooseMenuItem("editStyleAction"); });
    QVERIFY(!picked);
    QCOMPARE(m_program->messages, QStringList{noStyles});
    QVERIFY(editor->calls.isEmpty());
}

void TestAuthoringMenu::exportAsksForCdAndFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");

    // The folder comes from the asker, is typed, is typed but does not exist, or comes from the
    // asker before the whole dialog is cancelled.
    QTest::newRow("folder from the folder dialog") << u"browse"_s << true;
    QTest::newRow("folder typed") << u"typed"_s << true;
    QTest::newRow("typed folder that is not there") << u"missing"_s << false;
    QTest::newRow("cancelled") << u"cancel"_s << false;
}

void TestAuthoringMenu::exportAsksForCdAndFolder()
{
    QFETCH(QString, how);
    QFETCH(bool, opens);
    start(true, [](TinyLibrary &library) {
        // CD 5 is added before CD 2, yet the choice lists 2 first.
        addExportRow(library, 5, u"Film"_s, 1);
        addExportRow(library, 2, u"book"_s, 0);
        addExportRow(library, 2, u"Photo"_s, 4);
    });
    QTemporaryDir target;
    QVERIFY(target.isValid());
    QStringList asked;
    // The folder asker records the start folder it was given and always answers with the temporary
    // folder.
    FolderQuestion::setAsker([&](const QString &startFolder) {
        asked << startFolder;
        return target.path();
    });
    ProgramWindow *exportWindow = m_program->windows().startExportForm;
    // A reference into the context, so the values read after the dialog are the program's own.
    NavigationState &nav = m_program->context.nav;

    QStringList cds;
    bool acceptableWithoutFolder = true;
    bool acceptableWithFolder = true;
    QString cdInWindow;
    QString folderInWindow;
    bool modal = false;
    bool asking = false;
    const bool opened = whileModal(
        exportWindow,
        [&] {
            asking = whileDialog<ExportTargetDialog>(
                [&] { chooseMenuItem("exportAction"); },
                [&](ExportTargetDialog *dialog) {
                    auto *choice = dialog->findChild<QComboBox *>(u"cdChoice"_s);
                    auto *accept = dialog->findChild<QPushButton *>(u"acceptButton"_s);
                    auto *folder = dialog->findChild<QLineEdit *>(u"folderField"_s);
                    for (int row = 0; row < choice->count(); ++row)
                        cds << choice->itemText(row);
                    // Read before any folder is given: accept must start disabled.
                    acceptableWithoutFolder = accept->isEnabled();
                    choice->setFocus();
                    // Down moves the choice from CD 2 to CD 5.
                    QTest::keyClick(choice, Qt::Key_Down);
                    if (how == u"browse"_s || how == u"cancel"_s) {
                        clickButton(dialog, "folderButton");
                    } else {
                        folder->setFocus();
                        // Typed key by key, either the real temporary folder or a path under it
                        // that does not exist.
                        QTest::keyClicks(folder, how == u"typed"_s ? target.path() : target.path() + u"/missing"_s);
                    }
                    // Read after the folder is set: a missing folder keeps accept disabled.
                    acceptableWithFolder = accept->isEnabled();
                    // Rows that must not open end with cancel.
                    clickButton(dialog, opens ? "acceptButton" : "cancelButton");
                });
        },
        [&] {
            // Read while the export window is modal, before it closes.
            cdInWindow = nav.exportCdId;
            folderInWindow = nav.exportDir;
            modal = m_program->navigator.isModal(exportWindow);
        });

    QVERIFY(asking);
    // Each entry is the CD id, two spaces and its row count in brackets.
    QCOMPARE(cds, (QStringList{u"2  (2 ردیف)"_s, u"5  (1 ردیف)"_s}));
    QVERIFY(!acceptableWithoutFolder);
    // Only the roads that press the folder button ask, once, with an empty start folder.
    QCOMPARE(asked, (how == u"browse"_s || how == u"cancel"_s) ? QStringList{QString()} : QStringList{});
    if (how == u"missing"_s)
        QVERIFY(!acceptableWithFolder);
    QCOMPARE(opened, opens);
    if (!opens) {
        // A cancelled or refused dialog leaves both navigation fields empty.
        QVERIFY(nav.exportCdId.isEmpty());
        QVERIFY(nav.exportDir.isEmpty());
        return;
    }
    QVERIFY(modal);
    // The CD picked by the Down key and the folder given reach the export window.
    QCOMPARE(cdInWindow, u"5"_s);
    QCOMPARE(folderInWindow, target.path());
    QVERIFY(m_program->messages.isEmpty());
}

void TestAuthoringMenu::exportWithoutSelectedItemsSaysSo()
{
    start(true);
    bool asking = false;
    const bool opened = whileModal(m_program->windows().startExportForm, [&] {
        // With no Export rows the target dialog never opens and the export window never goes
        // modal.
        asking = whileDialog<ExportTargetDialog>([&] { chooseMenuItem("exportAction"); });
    });
    QVERIFY(!asking);
    QVERIFY(!opened);
    QCOMPARE(m_program->messages, QStringList{noExportRows});
    QVERIFY(m_program->context.nav.exportCdId.isEmpty());
}

void TestAuthoringMenu::cdSelectionShowsAndWritesTheChecks()
{
    start(true, fillItems);

    int cdShown = 0;
    bool booksShown = false;
    QStringList films;
    QStringList checkedFilms;
    QStringList checkedPhotos;
    QStringList tabs;
    // The dialog callback reads the first state, then changes one item on each tab and the books
    // box before saving.
    const bool opened =
        whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); },
                                       [&](CdSelectionDialog *dialog) {
                                           auto *kinds = dialog->findChild<QTabWidget *>(u"kindTabs"_s);
                                           for (int tab = 0; tab < kinds->count(); ++tab)
                                               tabs << kinds->tabText(tab);
                                           auto *filmList = dialog->findChild<QListWidget *>(u"FilmItems"_s);
                                           auto *soundList = dialog->findChild<QListWidget *>(u"SoundItems"_s);
                                           auto *photoList = dialog->findChild<QListWidget *>(u"PhotoItems"_s);
                                           auto *books = dialog->findChild<QCheckBox *>(u"booksBox"_s);
                                           cdShown = dialog->findChild<QSpinBox *>(u"cdIdBox"_s)->value();
                                           booksShown = books->isChecked();
                                           films = itemTexts(filmList);
                                           checkedFilms = checkedTexts(filmList);
                                           checkedPhotos = checkedTexts(photoList);

                                           // Film 1 in, the books and photo 7 out, sound 4 in.
                                           toggleItem(filmList, 0);
                                           // Unchecks the books box, which showed CD 3's book row
                                           // as checked.
                                           clickCheckBox(books);
                                           // Index 2 is the photo tab and 1 the sound tab, as the
                                           // tab texts read.
                                           showTab(kinds, 2);
                                           // Row 0 of the photos is photo 7, the checked one, so
                                           // this clears it.
                                           toggleItem(photoList, 0);
                                           showTab(kinds, 1);
                                           toggleItem(soundList, 0);
                                           clickButton(dialog, "saveButton");
                                       });
    QVERIFY(opened);
    // The first CD id present, with its rows checked; titles plain, in Persian order.
    QCOMPARE(cdShown, 3);
    QVERIFY(booksShown);
    QCOMPARE(tabs, (QStringList{u"فیلم"_s, u"صدا"_s, u"عکس"_s}));
    QCOMPARE(films, (QStringList{u"<b>آبشار</b>"_s, u"بهار"_s}));
    QCOMPARE(checkedFilms, QStringList{u"بهار"_s});
    QCOMPARE(checkedPhotos, QStringList{u"دریا"_s});

    // Reopened as an existing library to read the stored rows.
    TinyLibrary library(m_dir->path(), TinyLibrary::Existing{});
    // Saving replaced CD 3's rows: film 1 added, the book and photo 7 removed and sound 4 added,
    // giving "Film 1", "Film 2", "Sound 4" when sorted.
    QCOMPARE(exportRows(library.db(), 3), (QStringList{u"Film 1"_s, u"Film 2"_s, u"Sound 4"_s}));
    // CD 8 is untouched.
    QCOMPARE(exportRows(library.db(), 8), QStringList{u"Film 1"_s});
    QVERIFY(m_program->messages.isEmpty());

    // Opened again, the saved rows show checked.
    QStringList checkedSounds;
    QVERIFY(whileDialog<CdSelectionDialog>(
        [&] { chooseMenuItem("cdItemsAction"); },
        [&](CdSelectionDialog *dialog) {
            booksShown = dialog->findChild<QCheckBox *>(u"booksBox"_s)->isChecked();
            checkedFilms = checkedTexts(dialog->findChild<QListWidget *>(u"FilmItems"_s));
            checkedSounds = checkedTexts(dialog->findChild<QListWidget *>(u"SoundItems"_s));
            checkedPhotos = checkedTexts(dialog->findChild<QListWidget *>(u"PhotoItems"_s));
        }));
    // The books box reflects the removed book row.
    QVERIFY(!booksShown);
    QCOMPARE(checkedFilms, (QStringList{u"<b>آبشار</b>"_s, u"بهار"_s}));
    QCOMPARE(checkedSounds, QStringList{u"نوای نی"_s});
    QVERIFY(checkedPhotos.isEmpty());
}

void TestAuthoringMenu::cdSelectionFollowsTheCdIdGiven()
{
    start(true, fillItems);

    QStringList existing;
    QStringList checkedForEight;
    QStringList checkedForNew;
    bool booksForNew = true;
    int cdAfterPick = 0;
    QVERIFY(whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); },
                                           [&](CdSelectionDialog *dialog) {
                                               auto *films = dialog->findChild<QListWidget *>(u"FilmItems"_s);
                                               auto *cds = dialog->findChild<QComboBox *>(u"existingCds"_s);
                                               auto *cdId = dialog->findChild<QSpinBox *>(u"cdIdBox"_s);
                                               for (int row = 0; row < cds->count(); ++row)
                                                   existing << cds->itemText(row);
                                               // The second CD present, picked from the offered ids.
                                               cds->setFocus();
                                               // Down moves from CD 3 to CD 8, and the spin box
                                               // follows the pick.
                                               QTest::keyClick(cds, Qt::Key_Down);
                                               cdAfterPick = cdId->value();
                                               checkedForEight = checkedTexts(films);
                                               // A CD id of its own, typed: it has no rows yet.
                                               cdId->setFocus();
                                               // selectAll makes the typed 12 replace the value
                                               // instead of adding to it.
                                               cdId->selectAll();
                                               QTest::keyClicks(cdId, u"12"_s);
                                               booksForNew = dialog->findChild<QCheckBox *>(u"booksBox"_s)->isChecked();
                                               checkedForNew = checkedTexts(films);
                                               // Row 1 of the films is film 2, checked for CD 12
                                               // only.
                                               toggleItem(films, 1);
                                               clickButton(dialog, "saveButton");
                                           }));
    // Each existing CD id with its row count: CD 3 has three rows, CD 8 one.
    QCOMPARE(existing, (QStringList{u"3  (3 ردیف)"_s, u"8  (1 ردیف)"_s}));
    QCOMPARE(cdAfterPick, 8);
    QCOMPARE(checkedForEight, QStringList{u"<b>آبشار</b>"_s});
    QVERIFY(!booksForNew);
    QVERIFY(checkedForNew.isEmpty());

    TinyLibrary library(m_dir->path(), TinyLibrary::Existing{});
    // Only the CD shown at saving, 12, was written; CDs 3 and 8 keep their rows.
    QCOMPARE(exportRows(library.db(), 12), QStringList{u"Film 2"_s});
    QCOMPARE(exportRows(library.db(), 3), (QStringList{u"Film 2"_s, u"Photo 7"_s, u"book 0"_s}));
    QCOMPARE(exportRows(library.db(), 8), QStringList{u"Film 1"_s});
}

void TestAuthoringMenu::cdSelectionFilterHidesTitlesNotChecks()
{
    start(true, fillItems);

    QStringList shownFilms;
    QStringList shownPhotos;
    QVERIFY(whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); },
                                           [&](CdSelectionDialog *dialog) {
                                               auto *filter = dialog->findChild<QLineEdit *>(u"filterField"_s);
                                               filter->setFocus();
                                               // Only the film titled as typed matches; no photo
                                               // title does.
                                               typeText(filter, u"بهار"_s);
                                               shownFilms =
                                                   itemTexts(dialog->findChild<QListWidget *>(u"FilmItems"_s), true);
                                               shownPhotos =
                                                   itemTexts(dialog->findChild<QListWidget *>(u"PhotoItems"_s), true);
                                               clickButton(dialog, "saveButton");
                                           }));
    QCOMPARE(shownFilms, QStringList{u"بهار"_s});
    QVERIFY(shownPhotos.isEmpty());
    // Photo 7, hidden by the filter, is still chosen.
    TinyLibrary library(m_dir->path(), TinyLibrary::Existing{});
    QCOMPARE(exportRows(library.db(), 3), (QStringList{u"Film 2"_s, u"Photo 7"_s, u"book 0"_s}));
}

void TestAuthoringMenu::refusedCdSelectionSaysSoAndChangesNothing()
{
    start(true, [](TinyLibrary &library) { fillItems(library); });
    // The library refuses sound 4, after the removals and film 1 went through. Made on the
    // program's own connection: a library that carries a trigger is not opened.
    m_program->context.library().exec(u"create trigger refuse before insert on Export when new.part = 'Sound' "
                                      "begin select raise(abort, 'refused by the library'); end"_s);

    bool openAfterRefusal = false;
    QVERIFY(whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); },
                                           [&](CdSelectionDialog *dialog) {
                                               auto *kinds = dialog->findChild<QTabWidget *>(u"kindTabs"_s);
                                               toggleItem(dialog->findChild<QListWidget *>(u"FilmItems"_s), 0);
                                               clickCheckBox(dialog->findChild<QCheckBox *>(u"booksBox"_s));
                                               showTab(kinds, 1);
                                               toggleItem(dialog->findChild<QListWidget *>(u"SoundItems"_s), 0);
                                               // This save fails on the sound row; the dialog stays
                                               // open and the test closes it with cancel.
                                               clickButton(dialog, "saveButton");
                                               openAfterRefusal = dialog->isVisible();
                                               clickButton(dialog, "cancelButton");
                                           }));
    QVERIFY(openAfterRefusal);
    QCOMPARE(m_program->messages.size(), 1);
    QVERIFY2(m_program->messages.constFirst().startsWith(
                 u"انتخاب‌ها ذخیره نشد و چیزی در کتابخانه تغییر نکرد."_s),
             qPrintable(m_program->messages.constFirst()));
    QVERIFY(m_program->messages.constFirst().contains(u"refused by the library"_s));
    TinyLibrary library(m_dir->path(), TinyLibrary::Existing{});
    // CD 3 keeps its rows, so the film 1 insert and the removals before the refused row were
    // undone too.
    QCOMPARE(exportRows(library.db(), 3), (QStringList{u"Film 2"_s, u"Photo 7"_s, u"book 0"_s}));
    // The program goes on: the main menu is still there and opens its menu again.
    QVERIFY(mainMenu()->isVisible());
    QVERIFY(!m_program->navigator.isEnding());
}

void TestAuthoringMenu::lockedLibraryIsSaidAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("message");

    // Each row locks the library at a different step and names the start of the message expected.
    QTest::newRow("the dialog opens") << u"opening"_s << u"کتابخانه این کار را نپذیرفت و چیزی در آن تغییر نکرد."_s;
    QTest::newRow("another CD id is given") << u"CD id"_s << u"کتابخانه خوانده نشد."_s;
    QTest::newRow("the checks are saved")
        << u"saving"_s
        << u"انتخاب‌ها ذخیره نشد و چیزی در کتابخانه تغییر نکرد."_s;
}

void TestAuthoringMenu::lockedLibraryIsSaidAndTheProgramGoesOn()
{
    QFETCH(QString, when);
    QFETCH(QString, message);
    start(true, fillItems);
    // Another program holds the library: the engine waits for it a while, then gives up.
    auto other = std::make_unique<TinyLibrary>(m_dir->path(), TinyLibrary::Existing{});
    // begin exclusive holds the library until rollback releases it.
    const auto lock = [&] { other->db().exec(u"begin exclusive"_s); };
    const auto unlock = [&] { other->db().exec(u"rollback"_s); };

    if (when == u"opening"_s)
        lock();
    bool openAfterRefusal = false;
    int cdAfterRefusal = 0;
    const bool opened =
        whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); },
                                       [&](CdSelectionDialog *dialog) {
                                           auto *cdId = dialog->findChild<QSpinBox *>(u"cdIdBox"_s);
                                           toggleItem(dialog->findChild<QListWidget *>(u"FilmItems"_s), 0);
                                           // Locked after film 1 is checked, so the next step
                                           // meets the lock.
                                           lock();
                                           if (when == u"CD id"_s) {
                                               cdId->setFocus();
                                               // Up asks for CD 4, whose rows cannot be read while
                                               // locked.
                                               QTest::keyClick(cdId, Qt::Key_Up);
                                           } else {
                                               clickButton(dialog, "saveButton");
                                           }
                                           // After the refusal the dialog must still be open.
                                           openAfterRefusal = dialog->isVisible();
                                           // Which CD the dialog shows after the refusal.
                                           cdAfterRefusal = cdId->value();
                                           // Let go, the same checks are saved.
                                           unlock();
                                           // The same checks saved again, now unlocked, add film 1
                                           // to CD 3.
                                           clickButton(dialog, "saveButton");
                                       });
    if (when == u"opening"_s)
        unlock();

    // The dialog opens in every row but the opening one.
    QCOMPARE(opened, when != u"opening"_s);
    QCOMPARE(m_program->messages.size(), 1);
    QVERIFY2(m_program->messages.constFirst().startsWith(message), qPrintable(m_program->messages.constFirst()));
    // The message carries the engine's own error text, which names the lock.
    QVERIFY(m_program->messages.constFirst().contains(u"locked"_s));
    QVERIFY(!m_program->navigator.isEnding());
    // Opening changes nothing; the other rows end with film 1 added to CD 3's three rows.
    const QStringList expected = when == u"opening"_s
        ? QStringList{u"Film 2"_s, u"Photo 7"_s, u"book 0"_s}
        : QStringList{u"Film 1"_s, u"Film 2"_s, u"Photo 7"_s, u"book 0"_s};
    QCOMPARE(exportRows(other->db(), 3), expected);
    // CD 4, asked for under the lock, got no rows.
    QVERIFY(exportRows(other->db(), 4).isEmpty());
    if (opened) {
        QVERIFY(openAfterRefusal);
        // The CD id whose rows the checks show.
        QCOMPARE(cdAfterRefusal, 3);
    }
    // The menu is there for the next try.
    QTRY_VERIFY(mainMenu()->isActiveWindow());
    // F10 brings the menu up again, then Escape closes it.
    QTest::keyClick(mainMenu(), Qt::Key_F10);
    QTRY_VERIFY(authoringMenu()->isVisible());
    QTest::keyClick(authoringMenu(), Qt::Key_Escape);
}

void TestAuthoringMenu::readOnlyLibraryTakesNoCdSelection()
{
    {
        TinyLibrary library(m_dir->path());
        fillItems(library);
    }
    // The library file in the test folder.
    const QString file = m_dir->path() + u"/info.dat"_s;
    // The file becomes read-only for all, and the folder readable and searchable by its owner
    // only, so nothing can be created in it.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Both must test unwritable; a user who can still write, such as root, skips the test.
    const bool readOnly = !QFileInfo(file).isWritable() && !QFileInfo(m_dir->path()).isWritable();
    if (!readOnly) {
        // Write access is given back before skipping, so the temporary folder can be removed.
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("This user writes files whatever their permissions (root)");
    }
    startAuthoringOnFolder();
    m_program->navigator.show(mainMenu());
    QTRY_VERIFY(mainMenu()->isActiveWindow());
    // The program opened the library read-only.
    QVERIFY(m_program->context.library().isReadOnly());

    const bool opened = whileDialog<CdSelectionDialog>([&] { chooseMenuItem("cdItemsAction"); });
    QVERIFY(!opened);
    QCOMPARE(
        m_program->messages,
        QStringList{
            u"این کتابخانه فقط خواندنی است؛ انتخاب موارد CD در آن نوشته نمی‌شود."_s});
    // CD 3's rows are as fillItems left them.
    QCOMPARE(exportRows(m_program->context.library(), 3), (QStringList{u"Film 2"_s, u"Photo 7"_s, u"book 0"_s}));
    // The program is closed before write access returns to the folder.
    m_program.reset();
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

GANJINE_TEST_MAIN(TestAuthoringMenu)
// The roads of the menu end in the real tools, which do their work.
void TestAuthoringMenu::newStyleFromTheMenuIsSaved()
{
    start(true);
    ProgramWindow *styleWindow = m_program->windows().AddCssForm;
    // Here the program's own style editor is in place, not a recording one.
    QVERIFY(m_program->context.styleEditor);
    QVERIFY(whileModal(
        styleWindow, [&] { chooseMenuItem("newStyleAction"); },
        [&] {
            auto *title = styleWindow->control<QLineEdit>(u"title"_s);
            QVERIFY(title);
            title->setFocus();
            typeText(title, u"سرفصل"_s);
            // Image5 is clicked to finish the edit; afterwards the window is closed and the title
            // is stored.
            QTest::mouseClick(styleWindow->picture(u"Image5"_s), Qt::LeftButton);
        }));
    QVERIFY(!styleWindow->isVisible());
    QStringList titles;
    // All styles are read back through the program's library.
    for (const StyleRecord &style : StyleQueries::all(m_program->context.library()))
        titles << style.title;
    QVERIFY2(titles.contains(u"سرفصل"_s), qPrintable(titles.join(u',')));
    QVERIFY(m_program->messages.isEmpty());
}

void TestAuthoringMenu::exportFromTheMenuWritesTheFolder()
{
    start(true, [](TinyLibrary &library) {
        // One subject with one book, a file and one page, so the export has content.
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
            .book(1, u"گلستان"_s)
            .file(1, 1)
            .page(10, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);
        // CD 7 holds the books row, the only CD that can be exported.
        ExportQueries::add(library.db(), 7, u"book"_s, 0);
    });
    QTemporaryDir target;
    QVERIFY(target.isValid());
    // The asker ignores the start folder and answers with the temporary folder.
    FolderQuestion::setAsker([&](const QString &) { return target.path(); });
    ProgramWindow *exportWindow = m_program->windows().startExportForm;
    QString ending;
    QVERIFY(whileModal(
        exportWindow,
        [&] {
            whileDialog<ExportTargetDialog>([&] { chooseMenuItem("exportAction"); },
                                            [&](ExportTargetDialog *dialog) {
                                                clickButton(dialog, "folderButton");
                                                clickButton(dialog, "acceptButton");
                                            });
        },
        [&] {
            auto *button = exportWindow->control<QPushButton>(u"Button2"_s);
            // Button2 starts the export; the test waits up to 60 seconds for its text to change to
            // the ending text, then clicks it again to close the window.
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(button->text(), u"پايان"_s, 60000);
            // The label's text is read through the property system, whatever its widget type.
            ending = exportWindow->control<QWidget>(u"Label1"_s)->property("text").toString();
            QTest::mouseClick(button, Qt::LeftButton);
        }));
    QCOMPARE(ending, u"عمليات خروجي گرفتن از اطلاعات با موفقيت به پايان رسيد"_s);
    // The exported library is found at Data/info.dat under the target folder and opened read-only.
    const auto exported = Library::open(target.filePath(u"Data/info.dat"_s), Library::OpenMode::ReadOnly);
    QSqlQuery books = exported->query(u"select title from book_info"_s);
    QVERIFY(books.next());
    QCOMPARE(books.value(0).toString(), u"گلستان"_s);
    // After the export, the program's library lists no CDs with Export rows.
    QVERIFY(ExportQueries::cds(m_program->context.library()).isEmpty());
}

#include "TestAuthoringMenu.moc"
