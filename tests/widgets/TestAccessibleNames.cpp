/*
 * Starts the program over a tiny library and checks what the accessibility layer reports about its
 * windows. Every control Tab can reach must have a name, and chosen controls must give an expected
 * name and description. A list must expose its rows, the reader's web view must be named by its
 * page title, and Tab and Shift+Tab must walk the controls in a fixed order. Dialogs built only
 * when opened are reached by driving the program as a person would, then walked from inside their
 * own loops through whileDialog and whileModal. Every test function starts a fresh program through
 * start or startAuthoring.
 */
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

#include "authoring/CdSelectionDialog.h"
#include "authoring/ExportTargetDialog.h"
#include "authoring/StylePickerDialog.h"
#include "designer/TthemeUnitForm.h"
#include "pages/PageView.h"
#include "designer/TcolorForm.h"
#include "shell/StartUp.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/WhileDialog.h"
#include "widgets/Messages.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/StyleEditor.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Builds one subject holding books 11 and 12, a file for each, two pages of book 11 and a blank
// HTML file. Page 101's paragraph carries the id p1, which openReader waits for.
void fillLibrary(TinyLibrary &library)
{
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .book(11, u"گلستان"_s)
        .book(12, u"بوستان"_s)
        .file(11, 1)
        .file(12, 1)
        .page(101, 11, u"دیباچه"_s, u"<p id=\"p1\">به نام خداوند جان و خرد</p>"_s, 1)
        .page(102, 11, u"باب اول"_s, u"<p>در سیرت پادشاهان</p>"_s, 2)
        .writeFile(u"blank.html"_s, "<html><head><meta charset=\"utf-8\"></head><body></body></html>");
}

// Returns an empty string when Qt finds no interface for object, so callers compare or trim the
// result without a null check.
QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// The program's windows by name, as start-up made them.
QList<ProgramWindow *> everyWindow(const ProgramWindows &windows)
{
    // Fifteen windows, the same names the first _data function lists. window() checks each entry
    // for null before using it.
    return {windows.zeroForm,     windows.mainForm,         windows.TreeForm,         windows.EditNodeForm,
            windows.AddNodeForm,  windows.alphabetListForm, windows.pageForm2,        windows.AddCssForm,
            windows.filmViewForm, windows.pageForm1,        windows.photoPreviewForm, windows.startExportForm,
            windows.searchForm,   windows.galleryForm,      windows.saveAsForm};
}

// Every control under root that Tab can reach, shown or hidden for now, and those of them a
// screen reader finds without a name.
struct FocusWalk
{
    // Tests require this to be above zero wherever a window must offer something to reach, so an
    // empty walk cannot pass without checking anything.
    int focusable = 0;
    // One entry per nameless control, as objectName (class, role number), with role -1 when no
    // interface exists. The entries are joined into the failure message.
    QStringList unnamed;
};

FocusWalk walkFocusable(QWidget *root)
{
    FocusWalk walk;
    // findChildren searches recursively and visibility is never checked, so nested controls and
    // controls hidden for now are both counted.
    for (QWidget *control : root->findChildren<QWidget *>()) {
        // TabFocus is a bit of the policy: StrongFocus and WheelFocus contain it, while ClickFocus
        // and NoFocus do not.
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        ++walk.focusable;
        // A name made only of whitespace counts as missing.
        if (accessibleText(control, QAccessible::Name).trimmed().isEmpty()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            walk.unnamed << u"%1 (%2, role %3)"_s
                                .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()))
                                .arg(face ? int(face->role()) : -1);
        }
    }
    return walk;
}

// Runs body inside the first dialog of the named class that action opens.
bool whileDialog(const char *className, const std::function<void()> &action, const std::function<void(QDialog *)> &body)
{
    // Matches through QObject::inherits, so subclasses of the named class match too. This lets the
    // test name a dialog by a class string, Qt's QFileDialog included.
    return whileDialog([className](QObject *object) { return object->inherits(className); }, action, body);
}

// The authoring menu needs a style editor to offer its styles; this one is never reached.
class UnusedStyleEditor : public StyleEditor
{
public:
    void editNewStyle() override {}
    void editStyle(const QString &) override {}
};

} // namespace

// What a screen reader finds in the windows, and the way Tab takes through them.
class TestAccessibleNames : public ProgramTest
{
    Q_OBJECT

private slots:
    // QtTest runs each _data function first and then calls its test once per row that function
    // adds.
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void dialogsMadeWhenOpened_data();
    void dialogsMadeWhenOpened();
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void listsOfferTheirRows();
    void thePageIsNamedByItsTitle();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();

private:
    void cleanup();
    void start();
    void startAuthoring();
    void chooseMenuItem(const char *actionName);
    void design(ProgramWindow *window);
    // The skin designer window that start-up made; design() starts it on a window that is already
    // shown.
    TthemeUnitForm *designer() const { return m_program->windows().themeUnitForm; }
    // startAuthoring gives the context this object's address, and cleanup sets the context's
    // pointer back to null.
    UnusedStyleEditor m_styleEditor;
    ProgramWindow *window(const QString &name) const;
    void openReader();
};

void TestAccessibleNames::start()
{
    startProgram(fillLibrary);
}

// Matches on objectName rather than on the member names of ProgramWindows; returns nullptr when
// nothing matches.
ProgramWindow *TestAccessibleNames::window(const QString &name) const
{
    for (ProgramWindow *window : everyWindow(m_program->windows())) {
        if (window && window->objectName() == name)
            return window;
    }
    return nullptr;
}

// Sets the navigation state to book 11, page id 0 and no view origin, then shows the reader. It
// waits up to thirty seconds for the page body to contain p1, because the web engine loads on its
// own time and callers read the loaded page.
void TestAccessibleNames::openReader()
{
    NavigationState &nav = m_program->context.nav;
    nav.currentBookId = u"11"_s;
    nav.currentPageId = u"0"_s;
    nav.viewOrigin = ViewOrigin::None;
    m_program->navigator.show(m_program->windows().pageForm2);
    PageView *view = m_program->windows().pageForm2->findChild<PageView *>(u"WebBrowser1"_s);
    QVERIFY(QTest::qWaitFor([&] { return PageProbes::bodyHtml(*view).contains(u"p1"_s); }, 30000));
}

void TestAccessibleNames::everyFocusableControlHasAName_data()
{
    QTest::addColumn<QString>("windowName");
    // Row names are the windows' objectNames, which window() matches.
    for (const char *name : {"zeroForm", "mainForm", "TreeForm", "EditNodeForm", "AddNodeForm", "alphabetListForm",
                             "pageForm2", "AddCssForm", "filmViewForm", "pageForm1", "photoPreviewForm",
                             "startExportForm", "searchForm", "galleryForm", "saveAsForm"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every control Tab can reach, shown or hidden for now, the web view's own included.
void TestAccessibleNames::everyFocusableControlHasAName()
{
    QFETCH(QString, windowName);
    start();
    // The reader gets a book opened first, so the web view holds a loaded page when it is walked.
    if (windowName == u"pageForm2")
        openReader();
    ProgramWindow *shown = window(windowName);
    QVERIFY2(shown, qPrintable(windowName));
    const FocusWalk walk = walkFocusable(shown);
    // The message lists every unnamed control at once, so one run shows all of them.
    QVERIFY2(walk.unnamed.isEmpty(), qPrintable(walk.unnamed.join(u", "_s)));
    // These three windows must have something Tab reaches; the other windows may have none.
    if (windowName == u"mainForm" || windowName == u"pageForm2" || windowName == u"searchForm")
        QVERIFY(walk.focusable > 0);
}

// Clears the answerer that startAuthoring set and detaches the style editor before the base
// cleanup runs. m_program may still be null if a test stopped before creating it.
void TestAccessibleNames::cleanup()
{
    Messages::setAnswerer({});
    if (m_program)
        m_program->context.styleEditor = nullptr;
    ProgramTest::cleanup();
}

// The library of the authoring menu, the tree editor and the skin designer: a style, a CD's
// selection, a subject with a book, and the theme folder the designer saves into.
void TestAccessibleNames::startAuthoring()
{
    {
        // Scoped so the TinyLibrary is destroyed before the harness opens the same path.
        TinyLibrary library(m_dir->path());
        fillLibrary(library);
        library.style(3, u"متن"_s, u"color: red;"_s);
        library.db().exec(u"insert into Export (cd_id, part, id) values (?, ?, ?)"_s, {2, u"book"_s, 0});
    }
    QVERIFY(QDir(m_dir->path()).mkpath(u"theme"_s));
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    // The harness is built by hand here, unlike start(), so authoring is switched on before
    // createWindows runs.
    m_program->context.authoring = true;
    m_program->createWindows();
    m_program->context.styleEditor = &m_styleEditor;
    // Every message shown during the test is answered with true, so no question waits for a click.
    Messages::setAnswerer([](const Messages::Shown &) { return true; });
}

// Shows the main menu and waits until it is the active window, because the F10 key click is sent
// to it. It then waits for authoringMenu to appear and clicks the named action at the centre of
// its rectangle, as a mouse would.
void TestAccessibleNames::chooseMenuItem(const char *actionName)
{
    ProgramWindow *mainMenu = m_program->windows().mainForm;
    m_program->navigator.show(mainMenu);
    mainMenu->activateWindow();
    QTRY_VERIFY(mainMenu->isActiveWindow());
    QTest::keyClick(mainMenu, Qt::Key_F10);
    auto *menu = mainMenu->findChild<QMenu *>(u"authoringMenu"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    auto *action = menu->findChild<QAction *>(QLatin1String(actionName));
    QVERIFY2(action, actionName);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Waits until the window is exposed before starting the designer on it, then checks that the
// designer reports it is designing.
void TestAccessibleNames::design(ProgramWindow *window)
{
    m_program->navigator.show(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    designer()->start(window);
    QVERIFY(designer()->isDesigning());
}

void TestAccessibleNames::dialogsMadeWhenOpened_data()
{
    QTest::addColumn<QString>("dialog");
    // The row names are the labels that dialogsMadeWhenOpened branches on.
    for (const char *dialog : {"style picker", "CD selection", "export target", "export folder question",
                               "colour window", "new subject", "subject rename", "skin save-as"})
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

// The dialogs that exist only while open, and those filled when they open, opened as a person
// opens them: their focusable controls all carry a name.
void TestAccessibleNames::dialogsMadeWhenOpened()
{
    QFETCH(QString, dialog);
    startAuthoring();
    // walked is set only when walkDialog runs, so it tells a dialog that never opened apart from
    // one that opened with nothing to reach.
    FocusWalk walk;
    bool walked = false;
    // Runs while the dialog is shown. Once exec() returns, a dialog made when opened may already
    // be gone.
    const auto walkDialog = [&](QWidget *shown) {
        walk = walkFocusable(shown);
        walked = true;
    };
    // A QVERIFY2 failure here returns only from the lambda, so the failure is recorded but the
    // caller goes on.
    const auto clickPicture = [](ProgramWindow *window, const char *name) {
        auto *picture = window->picture(QLatin1String(name));
        QVERIFY2(picture, name);
        ProgramHarness::click(picture);
    };
    ProgramWindow *treeEditor = m_program->windows().TreeForm;
    ProgramWindow *bookBrowser = m_program->windows().pageForm1;
    if (dialog == u"style picker") {
        // whileDialog returns false when no dialog of that class showed, so a menu item that opens
        // nothing fails here.
        QVERIFY(whileDialog(
            "StylePickerDialog", [&] { chooseMenuItem("editStyleAction"); }, walkDialog));
    } else if (dialog == u"CD selection") {
        QVERIFY(whileDialog(
            "CdSelectionDialog", [&] { chooseMenuItem("cdItemsAction"); }, walkDialog));
    } else if (dialog == u"export target") {
        QVERIFY(whileDialog(
            "ExportTargetDialog", [&] { chooseMenuItem("exportAction"); }, walkDialog));
    } else if (dialog == u"export folder question") {
        // The file dialog opens from inside the export target's loop, so two watches nest. The
        // inner watch rejects the file dialog, then the outer rejects the target if it is still
        // open. The outer watch has already seen its dialog, so it ignores the file dialog's Show.
        QVERIFY(whileDialog(
            "ExportTargetDialog", [&] { chooseMenuItem("exportAction"); },
            [&](QDialog *target) {
                auto *browse = target->findChild<QPushButton *>(u"folderButton"_s);
                QVERIFY(browse);
                QVERIFY(whileDialog(
                    "QFileDialog", [&] { QTest::mouseClick(browse, Qt::LeftButton); }, walkDialog));
            }));
    } else if (dialog == u"colour window") {
        ProgramWindow *bookList = m_program->windows().alphabetListForm;
        design(bookList);
        QWidget *surface = bookList->control<TitleListBox>(u"JvListBox1"_s)->viewport();
        // The right click on the list's viewport while designing opens the designer's popup menu.
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(5, 5));
        QMenu *menu = designer()->PopupMenu1();
        QTRY_VERIFY(menu->isVisible());
        // The test expects the item named N10 to open the colour window; whileModal returns false
        // if it does not.
        auto *colourItem = menu->findChild<QAction *>(u"N10"_s);
        QVERIFY(colourItem);
        // The colour window is taken from startUp(), not from the windows list.
        ProgramWindow *colourWindow = m_program->startUp().colorWindow();
        QVERIFY(whileModal(
            colourWindow,
            [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(colourItem).center()); },
            [&] { walkDialog(colourWindow); }));
    } else if (dialog == u"new subject" || dialog == u"subject rename") {
        // The tree editor opens modally from the book browser's JvImage1, so the browser is shown
        // first.
        m_program->navigator.show(bookBrowser);
        QVERIFY(whileModal(
            treeEditor, [&] { clickPicture(bookBrowser, "JvImage1"); },
            [&] {
                // As a person does: the subject clicked, then the add button or F2.
                auto *tree = treeEditor->control<QTreeWidget>(u"TreeView1"_s);
                // The subject is found by its title anywhere in the tree, scrolled into view and
                // clicked at its rectangle's centre. QTRY_COMPARE waits until the click makes it
                // current before either dialog is opened.
                const QList<QTreeWidgetItem *> found = tree->findItems(u"ادبیات"_s, Qt::MatchRecursive);
                QVERIFY(!found.isEmpty());
                tree->scrollToItem(found.first());
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
                QTRY_COMPARE(tree->currentItem(), found.first());
                if (dialog == u"new subject") {
                    ProgramWindow *addDialog = m_program->windows().AddNodeForm;
                    QVERIFY(whileModal(
                        addDialog, [&] { clickPicture(treeEditor, "Image2"); }, [&] { walkDialog(addDialog); }));
                    // Returns only from the body lambda, which leaves the rename steps to the
                    // other row.
                    return;
                }
                ProgramWindow *renameDialog = m_program->windows().EditNodeForm;
                // The rename showing runs inside the tree editor's showing, and each whileModal
                // closes its own window if it was left open.
                QVERIFY(whileModal(
                    renameDialog, [&] { QTest::keyClick(tree, Qt::Key_F2); }, [&] { walkDialog(renameDialog); }));
            }));
    } else if (dialog == u"skin save-as") {
        design(m_program->windows().mainForm);
        // The action is triggered directly, so the popup menu never has to be shown.
        auto *saveAsItem = designer()->PopupMenu1()->findChild<QAction *>(u"N8"_s);
        QVERIFY(saveAsItem);
        ProgramWindow *saveAs = m_program->windows().saveAsForm;
        QVERIFY(whileModal(
            saveAs, [&] { saveAsItem->trigger(); }, [&] { walkDialog(saveAs); }));
    }
    // Fails with the row's name when no branch walked a dialog, including a row label that matches
    // no branch.
    QVERIFY2(walked, qPrintable(dialog));
    // A dialog whose walk finds nothing to reach cannot pass by having nothing unnamed.
    QVERIFY(walk.focusable > 0);
    QVERIFY2(walk.unnamed.isEmpty(), qPrintable(walk.unnamed.join(u", "_s)));
}

void TestAccessibleNames::namesAndDescriptions_data()
{
    // Each row gives a window, a control's objectName, and the exact name and description the
    // accessibility layer must report. An empty description means none.
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("a button by its label") << u"mainForm"_s << u"Image3"_s << u"کتاب‌ها"_s << u"دکمه"_s;
    QTest::newRow("a button with a hint") << u"filmViewForm"_s << u"Image6"_s << u"بازگشت"_s << u"بازگشت به صفحه قبل"_s;
    QTest::newRow("a small button by its hint") << u"photoPreviewForm"_s << u"Image7"_s << u"تصوير بعد"_s << u"دکمه"_s;
    QTest::newRow("a hold-to-scroll arrow")
        << u"pageForm2"_s << u"Image9"_s << u"عنوان قبل"_s << u"با نگه داشتن، پیوسته می‌رود"_s;
    QTest::newRow("a window button") << u"pageForm1"_s << u"minimize_icon"_s << u"کوچک کردن"_s << u"دکمه پنجره"_s;
    QTest::newRow("a list by its role") << u"pageForm1"_s << u"JvListBoxTree"_s << u"فهرست موضوعات"_s
                                        << u"کلیدهای جهت برای رفتن، Enter برای باز کردن"_s;
    QTest::newRow("the reader's index") << u"pageForm2"_s << u"JvListBox3"_s
                                        << u"فهرست صفحه‌های کتاب"_s
                                        << u"کلیدهای جهت برای رفتن به صفحه دیگر"_s;
    QTest::newRow("an edit box whose caption is a label")
        << u"searchForm"_s << u"what"_s << u"عبارت جستجو"_s << u"Enter برای جستجو"_s;
    QTest::newRow("a check box whose caption is a label")
        << u"searchForm"_s << u"exact_search_chbox"_s << u"جستجوي دقيق"_s << QString();
    QTest::newRow("a label by its text") << u"searchForm"_s << u"Label2"_s << u"تعداد كل نتايج :"_s << QString();
}

void TestAccessibleNames::namesAndDescriptions()
{
    QFETCH(QString, windowName);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    start();
    QWidget *widget = window(windowName)->component(control);
    QVERIFY2(widget, qPrintable(control));
    // Only the name is trimmed; the description must match exactly, the empty QString included,
    // which accessibleText also returns when no interface exists.
    QCOMPARE(accessibleText(widget, QAccessible::Name).trimmed(), name);
    QCOMPARE(accessibleText(widget, QAccessible::Description), description);
}

// A list says how many rows it has and what each one reads.
void TestAccessibleNames::listsOfferTheirRows()
{
    start();
    m_program->navigator.show(m_program->windows().alphabetListForm);
    auto *books = m_program->windows().alphabetListForm->control<TitleListBox>(u"JvListBox1"_s);
    // The rows may arrive after the window shows, so the test waits for both books before reading
    // the interface.
    QTRY_COMPARE(books->model()->rowCount(), 2);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(books);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QStringList rows;
    // Only children with the ListItem role are collected, so the comparison sees row names alone.
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *row = list->child(i);
        if (row && row->role() == QAccessible::ListItem)
            rows << row->text(QAccessible::Name);
    }
    // This is not the order in which fillLibrary added the books, so the list's own ordering is
    // checked too.
    QCOMPARE(rows, (QStringList{u"بوستان"_s, u"گلستان"_s}));
}

// The focusable web view carries the page's title, and what the page is for.
void TestAccessibleNames::thePageIsNamedByItsTitle()
{
    start();
    openReader();
    auto *view = m_program->windows().pageForm2->findChild<PageView *>(u"WebBrowser1"_s);
    QWebEngineView *web = PageProbes::webView(*view);
    // QTRY waits because the name follows the page load; the expected title is page 101's.
    QTRY_COMPARE(accessibleText(web, QAccessible::Name), u"دیباچه"_s);
    // Only Ctrl+F must appear in the description; the rest of its text is not fixed here.
    QVERIFY(accessibleText(web, QAccessible::Description).contains(u"Ctrl+F"_s));
}

void TestAccessibleNames::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QStringList>("order");
    // Each row lists the controls in the order Tab must reach them, starting from the first. The
    // window buttons come last in every row.
    QTest::newRow("main menu") << u"mainForm"_s << QStringList{u"Image3"_s,        u"Image4"_s,        u"Image5"_s,
                                                               u"Image6"_s,        u"Image9"_s,        u"Image10"_s,
                                                               u"minimize_icon"_s, u"maximize_icon"_s, u"exit_icon"_s};
    QTest::newRow("subject browser") << u"pageForm1"_s
                                     << QStringList{u"Image2"_s,        u"Image5"_s,        u"Image7"_s,
                                                    u"JvListBoxTree"_s, u"Image9"_s,        u"Image8"_s,
                                                    u"JvListBox1"_s,    u"Image11"_s,       u"Image10"_s,
                                                    u"minimize_icon"_s, u"maximize_icon"_s, u"home_icon"_s,
                                                    u"exit_icon"_s};
    QTest::newRow("reader") << u"pageForm2"_s
                            << QStringList{u"Image7"_s,    u"Memo1"_s,       u"JvListBox3"_s,    u"Image9"_s,
                                           u"Image8"_s,    u"WebBrowser1"_s, u"minimize_icon"_s, u"maximize_icon"_s,
                                           u"home_icon"_s, u"exit_icon"_s};
}

// Tab from the first control goes through the window, right to left and down, and from the
// last one back to the first, meeting every control once on the way round.
void TestAccessibleNames::tabFollowsTheReadingOrder()
{
    QFETCH(QString, windowName);
    QFETCH(QStringList, order);
    start();
    ProgramWindow *shown = window(windowName);
    // The reader gets a book opened; any other window is only shown.
    if (windowName == u"pageForm2")
        openReader();
    else
        m_program->navigator.show(shown);
    shown->activateWindow();
    QTRY_VERIFY(shown->isActiveWindow());
    // Focus is placed with TabFocusReason, as if Tab had arrived there.
    shown->component(order.first())->setFocus(Qt::TabFocusReason);

    // The window's control that holds the focus, the web view's inner widgets counted as the page.
    const auto focused = [&]() -> QString {
        // Climbs from the focused widget through its parents to the first one that is a component
        // of the window, so focus inside a composite control reports that control. Returns an
        // empty string when focus has left the window.
        for (QWidget *at = QApplication::focusWidget(); at; at = at->parentWidget()) {
            if (shown->components().contains(at))
                return at->objectName();
        }
        return QString();
    };
    // Inside the page Tab first walks the document, and the engine hands the focus back to the
    // window on its own time: a control is counted once however many presses it keeps.
    const QStringList round = order + QStringList{order.first()};
    QStringList visited{focused()};
    // Presses are capped at three per expected stop, thirty for the main menu's round of ten, so a
    // Tab that never moves ends the loop and the comparison shows where focus stuck.
    for (int presses = 0; visited.size() < round.size() && presses < 3 * round.size(); ++presses) {
        QWidget *before = QApplication::focusWidget();
        // Sent to whichever widget holds focus, which may be a widget inside the page.
        QTest::keyClick(before, Qt::Key_Tab);
        // A press that moves the focus inside the document keeps it on the page: no wait fails.
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000);
        // Only a change of control is recorded. A control reached again later, not in a row, is
        // recorded again and makes the comparison fail.
        if (focused() != visited.last())
            visited << focused();
    }
    QCOMPARE(visited, round);
    // And Shift+Tab from the first control goes back to the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // After the round, focus is back on the first control, so going back must reach the last one.
    QTRY_COMPARE(focused(), order.last());
}

// The moc output included after this line provides the meta-object code that Q_OBJECT needs for a
// class defined in a .cpp file.
GANJINE_TEST_MAIN(TestAccessibleNames)
#include "TestAccessibleNames.moc"
