/*
 * Drives the program's real windows with simulated mouse and key input and checks that the row
 * each title list highlights and the id the navigation state holds stay in step. Each test starts
 * the program on a small library built by fillLibrary and shows a window through the navigator. It
 * then presses rows at their visual centres and opens the highlighted entry through openedBook,
 * which clicks the window's open picture and reads the reader's title label while the reader's
 * modal showing lasts. The data-driven cases pair a window name with a row, the title expected in
 * that row and the point where the release lands.
 */
#include <QLabel>
#include <QTest>

#include "pages/PageView.h"
#include "store/MediaKind.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/IdListBox.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Text asserted absent from the items list once a subject with items is picked, so an entry with
// this wording fails the check.
const QString noResult = u"هيچ موردي يافت نشد"_s;

// Two book subjects with two books each, three pages for گلستان, two photo subjects.
void fillLibrary(TinyLibrary &library)
{
    // The file calls place books 11 and 12 under subject 1 and books 13 and 14 under subject 2.
    // Pages 101 to 103 belong to book 11 in that order, and their paragraph ids p1 to p3 are what
    // the reader test waits for in the page view.
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 0, u"تاریخ"_s)
        .book(11, u"گلستان"_s)
        .book(12, u"بوستان"_s)
        .book(13, u"تاریخ بیهقی"_s)
        .book(14, u"جهانگشا"_s)
        .file(11, 1)
        .file(12, 1)
        .file(13, 2)
        .file(14, 2)
        .page(101, 11, u"دیباچه"_s, u"<p id=\"p1\">دیباچه</p>"_s, 1)
        .page(102, 11, u"باب اول"_s, u"<p id=\"p2\">در سیرت پادشاهان</p>"_s, 2)
        .page(103, 11, u"باب دوم"_s, u"<p id=\"p3\">در اخلاق درویشان</p>"_s, 3)
        .writeFile(u"blank.html"_s, "<html><head><meta charset=\"utf-8\"></head><body></body></html>");
    // Photo items 300 and 301 sit under subject 30 and item 310 under subject 31, so the gallery
    // first lists two items and switching to the second subject leaves one.
    library.subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
        .subject(MediaKind::Photo, 31, 0, u"معماری"_s)
        .item(MediaKind::Photo, 300, u"لاله"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 301, u"نرگس"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 310, u"کاشی"_s, 31, u".jpg"_s);
}

} // namespace

// The paired lists of the real windows used as a person uses them, with the mouse habits
// that used to part the highlighted row from the current id: a press released elsewhere,
// Ctrl+click, and the right and middle buttons. Whatever the user does, the row the list
// highlights is the one the window's open button opens.
class TestListsInWindows : public ProgramTest
{
    Q_OBJECT

private slots:
    // Each _data slot supplies rows for the slot of the same name without the suffix, and QtTest
    // runs that slot once per row.
    void pressOnABookReleasedElsewhereOpensThatBook_data();
    void pressOnABookReleasedElsewhereOpensThatBook();
    void ctrlClickKeepsTheHighlightedBookTheOneOpened();
    void ctrlClickOnTheSelectedSubjectKeepsItsItems();
    void rightAndMiddleButtonsLeaveTheSelection_data();
    void rightAndMiddleButtonsLeaveTheSelection();
    void readerShowsThePagePressedEvenWhenReleasedOutside();
    void titlesWithMarkupAreListedAsWritten();

private:
    // Every test calls start, or startProgram directly, before anything else, so each one sees a
    // freshly filled library.
    void start();
    ProgramWindow *window(const QString &name) const;
    static TitleListBox *list(ProgramWindow *window, const QString &name);
    static QPoint rowCentre(TitleListBox *list, int row);
    // The book title the reader shows when the window's open button opens it; empty when
    // the reader does not open.
    QString openedBook(ProgramWindow *browser);
    // Tests read the current book, item and page ids from this state, and they write the media
    // kind into it before showing the gallery.
    NavigationState &nav() const { return m_program->context.nav; }
};

void TestListsInWindows::start()
{
    startProgram(fillLibrary);
    QVERIFY(m_program->context.connection.isOpen());
}

// Matches on windowName among the four windows the tests use and returns nullptr when none
// matches.
ProgramWindow *TestListsInWindows::window(const QString &name) const
{
    for (ProgramWindow *candidate : {m_program->windows().alphabetListForm, m_program->windows().pageForm1,
                                     m_program->windows().galleryForm, m_program->windows().pageForm2}) {
        if (candidate->windowName() == name)
            return candidate;
    }
    return nullptr;
}

TitleListBox *TestListsInWindows::list(ProgramWindow *window, const QString &name)
{
    return window->control<TitleListBox>(name);
}

QPoint TestListsInWindows::rowCentre(TitleListBox *list, int row)
{
    // Centre of the row's visual rectangle in viewport coordinates, which is where the QTest mouse
    // calls on viewport() aim.
    return list->visualRect(list->model()->index(row, 0)).center();
}

QString TestListsInWindows::openedBook(ProgramWindow *browser)
{
    ProgramWindow *reader = m_program->windows().pageForm2;
    QString title;
    // The click on Image5 is the action that should open the reader modally. The label is read
    // inside that showing, so if the reader never opens, the body is skipped and title stays
    // empty.
    whileModal(
        reader, [&] { ProgramHarness::click(browser->picture(u"Image5"_s)); },
        [&] { title = reader->control<QLabel>(u"Label2"_s)->text(); });
    return title;
}

void TestListsInWindows::pressOnABookReleasedElsewhereOpensThatBook_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QPoint>("releaseOffset"); // from the pressed row's centre

    // The alphabetical order: بوستان, تاریخ بیهقی, جهانگشا, گلستان.
    QTest::newRow("book browser, below the last row") << u"pageForm1"_s << 1 << u"بوستان"_s << QPoint(0, 200);
    // The book browser lists subject 1's books in filing order, گلستان then بوستان, so row 1 holds
    // بوستان. An offset of -250 puts the release to the left of the list.
    QTest::newRow("book browser, outside the list") << u"pageForm1"_s << 1 << u"بوستان"_s << QPoint(-250, 0);
    QTest::newRow("alphabetical list, below the last row")
        << u"alphabetListForm"_s << 3 << u"گلستان"_s << QPoint(0, 200);
    QTest::newRow("alphabetical list, above the list") << u"alphabetListForm"_s << 2 << u"جهانگشا"_s << QPoint(0, -200);
}

void TestListsInWindows::pressOnABookReleasedElsewhereOpensThatBook()
{
    QFETCH(QString, windowName);
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QPoint, releaseOffset);

    start();
    ProgramWindow *browser = window(windowName);
    m_program->navigator.show(browser);
    TitleListBox *books = list(browser, u"JvListBox1"_s);
    // Both windows open with the first row highlighted, so any other row afterwards shows that the
    // press moved the highlight.
    QCOMPARE(books->selectedRow(), 0);

    const QPoint pressed = rowCentre(books, row);
    // The move carries the drag away from the pressed row, and the release then lands below, above
    // or beside the list rather than on that row.
    QTest::mousePress(books->viewport(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(books->viewport(), pressed + releaseOffset);
    QTest::mouseRelease(books->viewport(), Qt::LeftButton, {}, pressed + releaseOffset);

    QCOMPARE(books->selectedRow(), row);
    // The reader's Label2 shows the book title after this fixed prefix.
    QCOMPARE(openedBook(browser), u"عنوان کتاب : "_s + title);
}

void TestListsInWindows::ctrlClickKeepsTheHighlightedBookTheOneOpened()
{
    start();
    ProgramWindow *alphabetical = m_program->windows().alphabetListForm;
    m_program->navigator.show(alphabetical);
    TitleListBox *books = list(alphabetical, u"JvListBox1"_s);
    // Row 3 of the alphabetical order is گلستان, book 11.
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, rowCentre(books, 3));
    QCOMPARE(nav().currentBookId, u"11"_s);

    // Ctrl+click on the highlighted row, and Ctrl+Space, leave it highlighted.
    QTest::mouseClick(books->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(books, 3));
    QCOMPARE(books->selectedRow(), 3);
    // Focus goes to the list so that the Ctrl+Space key click is handled by the list as the
    // focused widget.
    books->setFocus();
    QTest::keyClick(books, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(books->selectedRow(), 3);
    QCOMPARE(openedBook(alphabetical), u"عنوان کتاب : گلستان"_s);

    // Ctrl+click on another row selects it, as a plain click does.
    QTest::mouseClick(books->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(books, 1));
    QCOMPARE(books->selectedRow(), 1);
    // Row 1 is تاریخ بیهقی, so the reader must now show that title instead of the earlier گلستان.
    QCOMPARE(openedBook(alphabetical), u"عنوان کتاب : تاریخ بیهقی"_s);
}

void TestListsInWindows::ctrlClickOnTheSelectedSubjectKeepsItsItems()
{
    start();
    // Set before showing so the gallery fills its lists with photo subjects; its first subject,
    // طبیعت, starts out listing لاله and نرگس.
    nav().mediaKind = MediaKind::Photo;
    ProgramWindow *gallery = m_program->windows().galleryForm;
    m_program->navigator.show(gallery);
    TitleListBox *subjects = list(gallery, u"JvListBoxTree"_s);
    TitleListBox *items = list(gallery, u"JvListBox1"_s);
    QCOMPARE(items->titles(), (QStringList{u"لاله"_s, u"نرگس"_s}));

    // Ctrl+click on the subject already selected must neither deselect it nor change its item
    // list.
    QTest::mouseClick(subjects->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(subjects, 0));
    QCOMPARE(subjects->selectedRow(), 0);
    QCOMPARE(items->titles(), (QStringList{u"لاله"_s, u"نرگس"_s}));
    // The first Ctrl+click selects نرگس and the second lands on that now selected row, which must
    // stay selected with id 301 current.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(items, 1));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(items, 1));
    QCOMPARE(items->selectedRow(), 1);
    QCOMPARE(nav().currentItemId, u"301"_s);

    // Picking معماری replaces the items with its only photo, کاشی.
    QTest::mouseClick(subjects->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(subjects, 1));
    QCOMPARE(subjects->selectedRow(), 1);
    QCOMPARE(items->titles(), QStringList{u"کاشی"_s});
    QVERIFY(!items->titles().contains(noResult));
}

void TestListsInWindows::rightAndMiddleButtonsLeaveTheSelection_data()
{
    QTest::addColumn<int>("button");
    // The button is stored in an int column and cast back to Qt::MouseButton after QFETCH.
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestListsInWindows::rightAndMiddleButtonsLeaveTheSelection()
{
    QFETCH(int, button);
    const auto pressed = Qt::MouseButton(button);
    start();
    ProgramWindow *browser = m_program->windows().pageForm1;
    m_program->navigator.show(browser);
    TitleListBox *subjects = list(browser, u"JvListBoxTree"_s);
    TitleListBox *books = list(browser, u"JvListBox1"_s);
    // Showing the browser makes book 11, the first of subject 1, current, with row 0 highlighted.
    QCOMPARE(nav().currentBookId, u"11"_s);

    // Neither a click nor a double click with this button may move the highlight or change the
    // current book.
    QTest::mouseClick(books->viewport(), pressed, {}, rowCentre(books, 1));
    QTest::mouseDClick(books->viewport(), pressed, {}, rowCentre(books, 1));
    QCOMPARE(books->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"11"_s);
    // Nor may it switch the subject, so the book list keeps subject 1's two books.
    QTest::mouseClick(subjects->viewport(), pressed, {}, rowCentre(subjects, 1));
    QCOMPARE(subjects->selectedRow(), 0);
    QCOMPARE(books->titles(), (QStringList{u"گلستان"_s, u"بوستان"_s}));
    QCOMPARE(openedBook(browser), u"عنوان کتاب : گلستان"_s);

    // A double click with the other button opens nothing in the alphabetical list.
    ProgramWindow *alphabetical = m_program->windows().alphabetListForm;
    // Showing the alphabetical list makes its first row, بوستان with id 12, the current book,
    // which the last check relies on.
    m_program->navigator.show(alphabetical);
    TitleListBox *sorted = list(alphabetical, u"JvListBox1"_s);
    // whileModal returns false here because the reader never opens modally.
    QVERIFY(!whileModal(m_program->windows().pageForm2,
                        [&] { QTest::mouseDClick(sorted->viewport(), pressed, {}, rowCentre(sorted, 2)); }));
    QCOMPARE(sorted->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"12"_s);
}

void TestListsInWindows::readerShowsThePagePressedEvenWhenReleasedOutside()
{
    start();
    ProgramWindow *reader = m_program->windows().pageForm2;
    auto *view = reader->findChild<PageView *>(u"WebBrowser1"_s);
    // Set before the reader shows so that it opens book 11 on its first page, whose paragraph p1
    // the wait looks for. Page loading can be slow, hence the 30-second limit.
    nav().currentBookId = u"11"_s;
    m_program->navigator.show(reader);
    QTRY_VERIFY_WITH_TIMEOUT(PageProbes::bodyHtml(*view).contains(u"p1"_s), 30000);

    TitleListBox *pages = list(reader, u"JvListBox3"_s);
    const QPoint pressed = rowCentre(pages, 2);
    // A point 40 pixels above the viewport, in the same column as the pressed row.
    const QPoint outside(pressed.x(), -40);
    QTest::mousePress(pages->viewport(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(pages->viewport(), outside);
    QTest::mouseRelease(pages->viewport(), Qt::LeftButton, {}, outside);
    // Row 2 is باب دوم, page 103, so the view must load p3 and Label1 must show that page's title.
    QCOMPARE(pages->selectedRow(), 2);
    QCOMPARE(nav().currentPageId, u"103"_s);
    QTRY_VERIFY_WITH_TIMEOUT(PageProbes::bodyHtml(*view).contains(u"p3"_s), 30000);
    QCOMPARE(reader->control<QLabel>(u"Label1"_s)->text(), u"باب دوم"_s);
}

void TestListsInWindows::titlesWithMarkupAreListedAsWritten()
{
    // These titles carry HTML tags and entities, and the lists must show them as literal text,
    // neither rendered nor decoded.
    const QString book = u"<b>دیوان</b> &amp; <img src=\"Photo/x.png\">"_s;
    const QString subject = u"<i>معماری</i> &lt;"_s;
    const QString photo = u"<img src=\"Photo/x.png\"> کاشی"_s;
    startProgram([&](TinyLibrary &library) {
        fillLibrary(library);
        // Book 15 is filed under subject 1, and photo 320 goes under a new subject 32, on top of
        // the usual library.
        library.book(15, book)
            .file(15, 1)
            .subject(MediaKind::Photo, 32, 0, subject)
            .item(MediaKind::Photo, 320, photo, 32, u".jpg"_s);
    });
    ProgramWindow *alphabetical = m_program->windows().alphabetListForm;
    m_program->navigator.show(alphabetical);
    QVERIFY(list(alphabetical, u"JvListBox1"_s)->titles().contains(book));
    // Closed before the media kind changes, so that the gallery is the only window in use.
    m_program->navigator.close(alphabetical);

    nav().mediaKind = MediaKind::Photo;
    ProgramWindow *gallery = m_program->windows().galleryForm;
    m_program->navigator.show(gallery);
    TitleListBox *subjects = list(gallery, u"JvListBoxTree"_s);
    // indexOf gives -1 when the list does not hold the subject's title exactly as written, and the
    // next check catches that.
    const int row = int(subjects->titles().indexOf(subject));
    QVERIFY(row >= 0);
    QTest::mouseClick(subjects->viewport(), Qt::LeftButton, {}, rowCentre(subjects, row));
    QCOMPARE(list(gallery, u"JvListBox1"_s)->titles(), QStringList{photo});
}

GANJINE_TEST_MAIN(TestListsInWindows)
#include "TestListsInWindows.moc"
