#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QWebEngineView>

#include "pages/PageView.h"
#include "store/MediaKind.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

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

QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// The program's windows by name, as start-up made them.
QList<ProgramWindow *> everyWindow(const ProgramWindows &windows)
{
    return {windows.zeroForm,     windows.mainForm,         windows.TreeForm,         windows.EditNodeForm,
            windows.AddNodeForm,  windows.alphabetListForm, windows.pageForm2,        windows.AddCssForm,
            windows.filmViewForm, windows.pageForm1,        windows.photoPreviewForm, windows.startExportForm,
            windows.searchForm,   windows.galleryForm,      windows.saveAsForm};
}

} // namespace

// What a screen reader finds in the windows, and the way Tab takes through them.
class TestAccessibleNames : public ProgramTest
{
    Q_OBJECT

private slots:
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void listsOfferTheirRows();
    void thePageIsNamedByItsTitle();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();

private:
    void start();
    ProgramWindow *window(const QString &name) const;
    void openReader();
};

void TestAccessibleNames::start()
{
    startProgram(fillLibrary);
}

ProgramWindow *TestAccessibleNames::window(const QString &name) const
{
    for (ProgramWindow *window : everyWindow(m_program->windows())) {
        if (window && window->objectName() == name)
            return window;
    }
    return nullptr;
}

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
    if (windowName == u"pageForm2")
        openReader();
    ProgramWindow *shown = window(windowName);
    QVERIFY2(shown, qPrintable(windowName));
    QStringList unnamed;
    int focusable = 0;
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        ++focusable;
        if (accessibleText(control, QAccessible::Name).trimmed().isEmpty()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            unnamed << u"%1 (%2, role %3)"_s
                           .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()))
                           .arg(face ? int(face->role()) : -1);
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    if (windowName == u"mainForm" || windowName == u"pageForm2" || windowName == u"searchForm")
        QVERIFY(focusable > 0);
}

void TestAccessibleNames::namesAndDescriptions_data()
{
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
    QCOMPARE(accessibleText(widget, QAccessible::Name).trimmed(), name);
    QCOMPARE(accessibleText(widget, QAccessible::Description), description);
}

// A list says how many rows it has and what each one reads.
void TestAccessibleNames::listsOfferTheirRows()
{
    start();
    m_program->navigator.show(m_program->windows().alphabetListForm);
    auto *books = m_program->windows().alphabetListForm->control<TitleListBox>(u"JvListBox1"_s);
    QTRY_COMPARE(books->model()->rowCount(), 2);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(books);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *row = list->child(i);
        if (row && row->role() == QAccessible::ListItem)
            rows << row->text(QAccessible::Name);
    }
    QCOMPARE(rows, (QStringList{u"بوستان"_s, u"گلستان"_s}));
}

// The focusable web view carries the page's title, and what the page is for.
void TestAccessibleNames::thePageIsNamedByItsTitle()
{
    start();
    openReader();
    auto *view = m_program->windows().pageForm2->findChild<PageView *>(u"WebBrowser1"_s);
    QWebEngineView *web = PageProbes::webView(*view);
    QTRY_COMPARE(accessibleText(web, QAccessible::Name), u"دیباچه"_s);
    QVERIFY(accessibleText(web, QAccessible::Description).contains(u"Ctrl+F"_s));
}

void TestAccessibleNames::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QStringList>("order");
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

// Tab from the first control goes through the window, right to left and down.
void TestAccessibleNames::tabFollowsTheReadingOrder()
{
    QFETCH(QString, windowName);
    QFETCH(QStringList, order);
    start();
    ProgramWindow *shown = window(windowName);
    if (windowName == u"pageForm2")
        openReader();
    else
        m_program->navigator.show(shown);
    shown->activateWindow();
    QTRY_VERIFY(shown->isActiveWindow());
    shown->component(order.first())->setFocus(Qt::TabFocusReason);

    // The window's control that holds the focus, the web view's inner widgets counted as the page.
    const auto focused = [&]() -> QString {
        for (QWidget *at = QApplication::focusWidget(); at; at = at->parentWidget()) {
            if (shown->components().contains(at))
                return at->objectName();
        }
        return QString();
    };
    // Inside the page Tab first walks the document, and the engine hands the focus back to the
    // window on its own time: a control is counted once however many presses it keeps.
    QStringList visited{focused()};
    for (int presses = 0; visited.size() < order.size() && presses < 3 * order.size(); ++presses) {
        QWidget *before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        // A press that moves the focus inside the document keeps it on the page: no wait fails.
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000);
        if (focused() != visited.last())
            visited << focused();
    }
    QCOMPARE(visited, order);
}

GANJINE_TEST_MAIN(TestAccessibleNames)
#include "TestAccessibleNames.moc"
