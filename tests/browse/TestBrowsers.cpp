/*
 * Drives the program's browsing windows end to end with synthetic mouse and key events on picture
 * controls, list rows and arrow buttons. Each test fills a tiny library through the fill helpers,
 * starts the program and shows a window through the navigator. The expected titles, ids and
 * per-subject items are kept beside the fill functions that produce them, so a change to a fill
 * function must be matched in its expected lists. Modal round trips go through whileModal, which
 * takes the window, a trigger and a body that runs while that window is up. Its result tells
 * whether the window came up. State seen inside a body is copied into locals and compared after
 * the modal ends. Many tests first set the shared navigation record (current book id, current item
 * id, media kind) to a sentinel, so a later comparison proves the browser wrote it.
 */
#include <functional>

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "browse/TgalleryForm.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/PairedList.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Title of the single placeholder row a list shows when it has nothing to list; the paired id list
// then holds "-1", as the empty-list tests check.
const QString noResult = u"هيچ موردي يافت نشد"_s;
// One indent level of a subject tree row: each level of depth adds eight spaces, so غزل at depth 2
// is expected with 16 leading spaces.
const QString unit = QString(8, u' ');

// Book subjects: A(1) with B(2) and C(4) below it, D(3) below B; E(5) and F(6) at the top.
// Persian order puts ادبیات, تاریخ, فلسفه at the top and شعر before نثر.
void fillBookSubjects(TinyLibrary &library)
{
    // The arguments are kind, id, parent id and title; a parent of 0 makes a top-level subject.
    library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 1, u"شعر"_s)
        .subject(MediaKind::Books, 3, 2, u"غزل"_s)
        .subject(MediaKind::Books, 4, 1, u"نثر"_s)
        .subject(MediaKind::Books, 5, 0, u"تاریخ"_s)
        .subject(MediaKind::Books, 6, 0, u"فلسفه"_s);
}

// Expected subject-tree rows in display order: a parent is followed by all its children before its
// next sibling, and each child is indented by one unit per level.
const QStringList bookSubjectTitles = {
    u"ادبیات"_s, unit + u"شعر"_s, unit + unit + u"غزل"_s, unit + u"نثر"_s, u"تاریخ"_s, u"فلسفه"_s,
};
// Parallel to bookSubjectTitles, row for row; the tree order here matches ids 1 to 6.
const QStringList bookSubjectIds = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s};

void fillBooks(TinyLibrary &library)
{
    // Each file call below pairs a book id with a subject id. Subject 1 gets book 2 before book 1,
    // so booksBySubject lists بوستان (id 2) before گلستان (id 1) under ادبیات.
    library.mixedLetterFormBooks();
    // Rows arrive in insertion order for one subject: the browser keeps that order.
    library.file(2, 1)
        .file(1, 1) // ادبیات
        .file(1, 2)
        .file(2, 2) // شعر
        .file(5, 3) // غزل
        .file(3, 4) // نثر
        .file(4, 5)
        .file(2, 5); // تاریخ: بوستان is filed under شعر as well
}

// Expected order of the alphabetical list. يزد, spelled with the Arabic yeh, sorts after گلستان
// next to یوسف, which plain code-point order would not do.
const QStringList alphabeticalTitles = {
    u"بوستان"_s, u"دیوان حافظ"_s, u"كليله و دمنه"_s, u"کوه و کویر"_s, u"گلستان"_s, u"يزد در تاریخ"_s, u"یوسف و زلیخا"_s,
};
// Parallel to alphabeticalTitles; for example row 4, گلستان, has id 1, which the tests that click
// row 4 expect as the current book.
const QStringList alphabeticalIds = {u"2"_s, u"5"_s, u"3"_s, u"6"_s, u"1"_s, u"4"_s, u"7"_s};

// Books listed under each subject of bookSubjectTitles, in the same order.
const QList<QStringList> booksBySubject = {
    {u"بوستان"_s, u"گلستان"_s}, {u"گلستان"_s, u"بوستان"_s},       {u"دیوان حافظ"_s},
    {u"كليله و دمنه"_s},        {u"يزد در تاریخ"_s, u"بوستان"_s}, {noResult},
};

// Film subject 12 gets no items, so selecting it shows the no-result row; item calls take kind,
// id, title, subject id and a file suffix.
void fillMedia(TinyLibrary &library)
{
    library.subject(MediaKind::Film, 10, 0, u"مستند"_s)
        .subject(MediaKind::Film, 12, 0, u"نمایش"_s)
        .item(MediaKind::Film, 100, u"کویر لوت"_s, 10, u".avi"_s)
        .item(MediaKind::Film, 101, u"دریای خزر"_s, 10, u".avi"_s);
    // Sounds have a single subject with a single item, so the sound browser's first item is 200.
    library.subject(MediaKind::Sound, 20, 0, u"موسیقی"_s)
        .item(MediaKind::Sound, 200, u"سه‌تار"_s, 20, u".wav"_s);
    // Photo subject 31 sits under 30, and subject 33 gets no photos, which gives the empty-subject
    // case of the media browser.
    library.subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
        .subject(MediaKind::Photo, 31, 30, u"گل‌ها"_s)
        .subject(MediaKind::Photo, 32, 0, u"معماری"_s)
        .subject(MediaKind::Photo, 33, 0, u"مردم"_s)
        .item(MediaKind::Photo, 300, u"لاله"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 301, u"نرگس"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 310, u"سوسن"_s, 31, u".jpg"_s)
        .item(MediaKind::Photo, 320, u"کاشی"_s, 32, u".jpg"_s);
}

// Photo subjects are ordered by title, not by id: مردم (33) comes before معماری (32), so the
// tree's ids read 30, 31, 33, 32.
const QStringList photoSubjectTitles = {u"طبیعت"_s, unit + u"گل‌ها"_s, u"مردم"_s, u"معماری"_s};
// Parallel to photoSubjectTitles; the third subject has no photos and shows only the no-result
// row.
const QList<QStringList> photosBySubject = {{u"لاله"_s, u"نرگس"_s}, {u"سوسن"_s}, {noResult}, {u"کاشی"_s}};

// Default fill for start: the book subject tree, the books, and the film, sound and photo
// catalogues.
void fillAll(TinyLibrary &library)
{
    fillBookSubjects(library);
    fillBooks(library);
    fillMedia(library);
}

} // namespace

// The browsers of the whole program, made on a tiny library and used with the mouse: the
// picture buttons, the list rows and the arrows.
class TestBrowsers : public ProgramTest
{
    Q_OBJECT

private slots:
    void alphabeticalListFromTheMainMenu();
    void alphabeticalListWithoutBooks();
    void alphabeticalDoubleClickAndEnterOpenTheSelectedBook();
    void bookBrowserListsTheSubjectTree();
    void subjectWithoutBooksLeavesNothingToOpen();
    void bookInTwoSubjectsIsListedUnderBoth();
    void selectingASubjectMakesItsFirstBookCurrent();
    void doubleClickOnTheBookBrowserOnlySelects();
    void switchingBetweenTheBookLists();
    // Each _data slot supplies the rows for the test slot of the same name, as QTest requires.
    void mediaBrowser_data();
    void mediaBrowser();
    void mediaBrowserRebuiltForAnotherKind();
    void mediaNoResultRowOpensNothing();
    void holdingTheNextSubjectArrowWalksTheSubjects_data();
    void holdingTheNextSubjectArrowWalksTheSubjects();
    void itemArrowMakesTheNextItemCurrent();
    void arrowsOfEveryList_data();
    void arrowsOfEveryList();
    void readerBackReturnsToTheListAsLeft();
    void readerBackFromTheBookBrowserBringsUpTheRebuiltList();
    void bookBrowserReadsAfterTheMainMenuWasClosed();
    void libraryGoneWhileTheMainMenuWasClosedIsReported();
    void photoViewerStepsThroughTheItemList();

private:
    // Fills the library with fill (everything by default), starts the program and checks that it
    // came up with an open connection and no messages.
    void start(const std::function<void(TinyLibrary &)> &fill = fillAll);
    // From the main menu's own showing: the book list, its switch to the book browser, and
    // then the platform's close command on the main menu. The book browser is left showing.
    void closeTheMainMenuOverTheBookBrowser();

    // Each accessor looks the window up again in the program's windows record; pageForm1 is the
    // book browser and pageForm2 the reader.
    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }
    ProgramWindow *alphabetical() const { return m_program->windows().alphabetListForm; }
    ProgramWindow *bookBrowser() const { return m_program->windows().pageForm1; }
    ProgramWindow *gallery() const { return m_program->windows().galleryForm; }
    ProgramWindow *reader() const { return m_program->windows().pageForm2; }
    // Returns a reference to the navigation record shared by all windows, so tests can both preset
    // and read it.
    NavigationState &nav() const { return m_program->context.nav; }

    // Each browser pairs a title list with an id list of the same length, such as JvListBox1 with
    // ListBox2 on the alphabetical list or JvListBoxTree with ListBoxTree on the book browser.
    static TitleListBox *list(ProgramWindow *window, const QString &name);
    static IdListBox *ids(ProgramWindow *window, const QString &name);
    static void clickRow(TitleListBox *list, int row);
    static void doubleClickRow(TitleListBox *list, int row);
    static void click(ProgramWindow *window, const QString &picture);
    QString readerTitleLabel() const;
};

void TestBrowsers::start(const std::function<void(TinyLibrary &)> &fill)
{
    // The two checks below make a broken start fail here, before any list content is compared.
    startProgram(fill);
    QVERIFY(m_program->context.connection.isOpen());
    QVERIFY(m_program->messages.isEmpty());
}

TitleListBox *TestBrowsers::list(ProgramWindow *window, const QString &name)
{
    return window->control<TitleListBox>(name);
}

IdListBox *TestBrowsers::ids(ProgramWindow *window, const QString &name)
{
    return window->control<IdListBox>(name);
}

void TestBrowsers::clickRow(TitleListBox *list, int row)
{
    // Clicks the centre of the row's visual rectangle on the viewport, the widget that receives an
    // item view's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

void TestBrowsers::doubleClickRow(TitleListBox *list, int row)
{
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    // A person's double click: the first click selects, the second opens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void TestBrowsers::click(ProgramWindow *window, const QString &picture)
{
    // A missing picture fails with its name as the message; QVERIFY2 returns only from this
    // helper, so the calling test runs on.
    PictureControl *control = window->picture(picture);
    QVERIFY2(control, qPrintable(picture));
    ProgramHarness::click(control);
}

QString TestBrowsers::readerTitleLabel() const
{
    // Label2 holds the prefix "عنوان کتاب : " followed by the opened book's title, as the expected
    // strings show.
    return reader()->control<QLabel>(u"Label2"_s)->text();
}

void TestBrowsers::alphabeticalListFromTheMainMenu()
{
    start();
    m_program->navigator.show(mainMenu());
    // The sentinel 999 is not a real id, so finding "2" later proves that opening the list made
    // its first book current.
    nav().currentBookId = u"999"_s;
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);

    QStringList shown;
    // -2 is no row index, so an unchanged value would show the modal body never ran.
    int selected = -2;
    QString current;
    const bool opened = whileModal(
        alphabetical(), [&] { click(mainMenu(), u"Image3"_s); },
        [&] {
            shown = books->titles();
            selected = books->selectedRow();
            current = nav().currentBookId;
            // Row 4 is گلستان, id 1, which is why the current book is "1" after the list closes.
            clickRow(books, 4);
            click(alphabetical(), u"Image7"_s);
        });
    QVERIFY(opened);
    QCOMPARE(shown, alphabeticalTitles);
    QCOMPARE(ids(alphabetical(), u"ListBox2"_s)->ids(), alphabeticalIds);
    QCOMPARE(selected, 0);
    QCOMPARE(current, u"2"_s);
    // Image7 closed the list; the click on row 4 had made گلستان current.
    QVERIFY(!alphabetical()->isVisible());
    QCOMPARE(nav().currentBookId, u"1"_s);

    // Opened again: the first book, whatever was selected before.
    QVERIFY(whileModal(
        alphabetical(), [&] { click(mainMenu(), u"Image3"_s); },
        [&] {
            // The list was left on row 4, yet it reopens on row 0 with book 2 current again.
            selected = books->selectedRow();
            current = nav().currentBookId;
        }));
    QCOMPARE(selected, 0);
    QCOMPARE(current, u"2"_s);
}

void TestBrowsers::alphabeticalListWithoutBooks()
{
    // Only the subject tree is filled, so the alphabetical list has no books at all.
    start([](TinyLibrary &library) { fillBookSubjects(library); });
    // The sentinel 7 must be replaced by "-1", the id of the no-result row.
    nav().currentBookId = u"7"_s;
    m_program->navigator.show(alphabetical());
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);
    QCOMPARE(books->titles(), QStringList{noResult});
    QCOMPARE(ids(alphabetical(), u"ListBox2"_s)->ids(), QStringList{u"-1"_s});
    QCOMPARE(books->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"-1"_s);

    // Image5, a double click and Return are the ways the list opens a book; with only the
    // placeholder row none of them may open the reader.
    QVERIFY(!whileModal(reader(), [&] { click(alphabetical(), u"Image5"_s); }));
    QVERIFY(!whileModal(reader(), [&] { doubleClickRow(books, 0); }));
    books->setFocus();
    QVERIFY(!whileModal(reader(), [&] { QTest::keyClick(books, Qt::Key_Return); }));
    QVERIFY(!reader()->isVisible());
    QCOMPARE(nav().currentBookId, u"-1"_s);
}

void TestBrowsers::alphabeticalDoubleClickAndEnterOpenTheSelectedBook()
{
    start();
    m_program->navigator.show(alphabetical());
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);

    QString title;
    // Row 2 is كليله و دمنه, id 3; a double click both selects it and opens it.
    QVERIFY(whileModal(
        reader(), [&] { doubleClickRow(books, 2); }, [&] { title = readerTitleLabel(); }));
    QCOMPARE(title, u"عنوان کتاب : كليله و دمنه"_s);
    QCOMPARE(nav().currentBookId, u"3"_s);

    // Row 5 is يزد در تاریخ; the list gets focus so that Return reaches it and opens the selected
    // book.
    clickRow(books, 5);
    books->setFocus();
    QVERIFY(whileModal(
        reader(), [&] { QTest::keyClick(books, Qt::Key_Return); }, [&] { title = readerTitleLabel(); }));
    QCOMPARE(title, u"عنوان کتاب : يزد در تاریخ"_s);
}

void TestBrowsers::bookBrowserListsTheSubjectTree()
{
    start();
    // Sentinel again: "2" below can only come from the browser making the first book of the first
    // subject current.
    nav().currentBookId = u"999"_s;
    m_program->navigator.show(bookBrowser());
    TitleListBox *subjects = list(bookBrowser(), u"JvListBoxTree"_s);
    QCOMPARE(subjects->titles(), bookSubjectTitles);
    QCOMPARE(ids(bookBrowser(), u"ListBoxTree"_s)->ids(), bookSubjectIds);
    QCOMPARE(subjects->selectedRow(), 0);
    // The first subject's books, its first book current without a click.
    TitleListBox *books = list(bookBrowser(), u"JvListBox1"_s);
    QCOMPARE(books->titles(), booksBySubject.at(0));
    QCOMPARE(books->selectedRow(), 0);
    // Book 2 is بوستان, the first book filed under ادبیات.
    QCOMPARE(nav().currentBookId, u"2"_s);
}

void TestBrowsers::subjectWithoutBooksLeavesNothingToOpen()
{
    start();
    m_program->navigator.show(bookBrowser());
    // Showing the browser alone already made the first subject's first book current.
    QCOMPARE(nav().currentBookId, u"2"_s);
    TitleListBox *books = list(bookBrowser(), u"JvListBox1"_s);

    // Row 5 is فلسفه, which has no books.
    clickRow(list(bookBrowser(), u"JvListBoxTree"_s), 5);
    QCOMPARE(books->titles(), QStringList{noResult});
    QCOMPARE(ids(bookBrowser(), u"ListBox2"_s)->ids(), QStringList{u"-1"_s});
    QCOMPARE(books->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"-1"_s);
    // With the placeholder row current, Image5 must not open the reader.
    QVERIFY(!whileModal(reader(), [&] { click(bookBrowser(), u"Image5"_s); }));
    // Clicking the no-result row itself keeps "-1".
    clickRow(books, 0);
    QCOMPARE(nav().currentBookId, u"-1"_s);
    QVERIFY(!whileModal(reader(), [&] { click(bookBrowser(), u"Image5"_s); }));
}

void TestBrowsers::bookInTwoSubjectsIsListedUnderBoth()
{
    start();
    m_program->navigator.show(bookBrowser());
    TitleListBox *subjects = list(bookBrowser(), u"JvListBoxTree"_s);
    TitleListBox *books = list(bookBrowser(), u"JvListBox1"_s);
    // Clicks every subject row in turn and compares the book list against the row of
    // booksBySubject with the same index.
    for (int row = 0; row < bookSubjectTitles.size(); ++row) {
        clickRow(subjects, row);
        QCOMPARE(subjects->selectedRow(), row);
        QCOMPARE(books->titles(), booksBySubject.at(row));
    }
    // These two lines check the expected data itself, so a fillBooks change that drops بوستان from
    // one subject fails here instead of leaving the loop unable to show the double filing.
    QVERIFY(booksBySubject.at(1).contains(u"بوستان"_s));
    QVERIFY(booksBySubject.at(4).contains(u"بوستان"_s));
}

void TestBrowsers::selectingASubjectMakesItsFirstBookCurrent()
{
    start();
    m_program->navigator.show(bookBrowser());
    // Row 4 is تاریخ (id 5); its first book is يزد در تاریخ, id 4, made current without a click on
    // the book list.
    clickRow(list(bookBrowser(), u"JvListBoxTree"_s), 4);
    QCOMPARE(list(bookBrowser(), u"JvListBox1"_s)->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"4"_s);

    QString title;
    QVERIFY(whileModal(
        reader(), [&] { click(bookBrowser(), u"Image5"_s); }, [&] { title = readerTitleLabel(); }));
    QCOMPARE(title, u"عنوان کتاب : يزد در تاریخ"_s);

    // A click on another book makes it current.
    clickRow(list(bookBrowser(), u"JvListBox1"_s), 1);
    // Row 1 under تاریخ is بوستان, id 2.
    QCOMPARE(nav().currentBookId, u"2"_s);
}

void TestBrowsers::doubleClickOnTheBookBrowserOnlySelects()
{
    start();
    m_program->navigator.show(bookBrowser());
    TitleListBox *books = list(bookBrowser(), u"JvListBox1"_s);
    // Row 1 of the first subject is گلستان, id 1. The double click selects it and makes it
    // current, but unlike on the alphabetical list it must not open the reader.
    QVERIFY(!whileModal(reader(), [&] { doubleClickRow(books, 1); }));
    QCOMPARE(books->selectedRow(), 1);
    QCOMPARE(nav().currentBookId, u"1"_s);
    books->setFocus();
    // Return on the focused book list is refused as well.
    QVERIFY(!whileModal(reader(), [&] { QTest::keyClick(books, Qt::Key_Return); }));
    QVERIFY(!reader()->isVisible());
}

void TestBrowsers::switchingBetweenTheBookLists()
{
    start();
    m_program->navigator.show(alphabetical());
    // Rows added behind the program's back show only if the other list is rebuilt.
    m_program->context.library().exec(u"insert into Tree (id, parent_id, title) values (7, 0, ?)"_s, {u"آموزش"_s});
    // Image2 switches from the alphabetical list to the book browser. The new top-level subject
    // آموزش sorts first and has no books, so the first row shows the placeholder and the current
    // book becomes "-1".
    click(alphabetical(), u"Image2"_s);
    QVERIFY(bookBrowser()->isVisible());
    QVERIFY(!alphabetical()->isVisible());
    TitleListBox *subjects = list(bookBrowser(), u"JvListBoxTree"_s);
    QCOMPARE(subjects->title(0), u"آموزش"_s);
    QCOMPARE(subjects->count(), bookSubjectTitles.size() + 1);
    QCOMPARE(subjects->selectedRow(), 0);
    QCOMPARE(list(bookBrowser(), u"JvListBox1"_s)->titles(), QStringList{noResult});
    QCOMPARE(nav().currentBookId, u"-1"_s);

    // Book 8, الفبا, sorts before بوستان, so it becomes row 0 of the alphabetical list once that
    // list is rebuilt.
    m_program->context.library().exec(u"insert into book_info (id, title) values (8, ?)"_s, {u"الفبا"_s});
    click(bookBrowser(), u"Image2"_s);
    QVERIFY(alphabetical()->isVisible());
    QVERIFY(!bookBrowser()->isVisible());
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);
    QCOMPARE(books->title(0), u"الفبا"_s);
    QCOMPARE(books->count(), alphabeticalTitles.size() + 1);
    QCOMPARE(books->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"8"_s);

    // And back again: the book browser is rebuilt and shows its first subject once more.
    clickRow(books, 3);
    // Row 3 is now كليله و دمنه, yet the switch back rebuilds the book browser on آموزش, so the
    // current book falls back to "-1".
    click(alphabetical(), u"Image2"_s);
    QVERIFY(bookBrowser()->isVisible());
    // subjects still points to the same widget, now filled again.
    QCOMPARE(subjects->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"-1"_s);
}

void TestBrowsers::mediaBrowser_data()
{
    // Columns: the main-menu picture that opens the gallery, the media kind it must store, the
    // subject rows, the first subject's items, the id that must be current when the viewer opens,
    // and the viewer window's name.
    QTest::addColumn<QString>("button");
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QString>("viewer");

    QTest::newRow("films") << u"Image4"_s << MediaKind::Film << QStringList{u"مستند"_s, u"نمایش"_s}
                           << QStringList{u"کویر لوت"_s, u"دریای خزر"_s} << u"100"_s << u"filmViewForm"_s;
    // Sounds open in the same viewer window as films.
    QTest::newRow("sounds") << u"Image5"_s << MediaKind::Sound << QStringList{u"موسیقی"_s}
                            << QStringList{u"سه‌تار"_s} << u"200"_s << u"filmViewForm"_s;
    QTest::newRow("photos") << u"Image6"_s << MediaKind::Photo << photoSubjectTitles << photosBySubject.at(0)
                            << u"300"_s << u"photoPreviewForm"_s;
}

void TestBrowsers::mediaBrowser()
{
    QFETCH(QString, button);
    QFETCH(MediaKind, kind);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, items);
    QFETCH(QString, firstItem);
    QFETCH(QString, viewer);

    start();
    m_program->navigator.show(mainMenu());
    // The sentinel "-1" must be replaced by the first item's id before the viewer shows.
    nav().currentItemId = u"-1"_s;
    // Maps the viewer name from the data row to its window: filmViewForm or, for any other name,
    // photoPreviewForm.
    ProgramWindow *viewerWindow =
        viewer == u"filmViewForm" ? m_program->windows().filmViewForm : m_program->windows().photoPreviewForm;
    QStringList subjectTitles;
    QStringList itemTitles;
    int itemSelected = -2;
    bool viewerOpened = false;
    bool viewerModal = false;
    bool galleryDisabled = false;
    QString currentAtOpen;
    // Nested modals: the viewer opens from inside the gallery's modal, and Image5 then leaves the
    // gallery, which ends the outer wait.
    QVERIFY(whileModal(
        gallery(), [&] { click(mainMenu(), button); },
        [&] {
            subjectTitles = list(gallery(), u"JvListBoxTree"_s)->titles();
            itemTitles = list(gallery(), u"JvListBox1"_s)->titles();
            itemSelected = list(gallery(), u"JvListBox1"_s)->selectedRow();
            // Image3 at once, without a click on the item list.
            viewerOpened = whileModal(
                viewerWindow, [&] { click(gallery(), u"Image3"_s); },
                [&] {
                    // While the viewer is up it must be modal, with the gallery disabled behind
                    // it.
                    viewerModal = m_program->navigator.isModal(viewerWindow);
                    galleryDisabled = !gallery()->isEnabled();
                    currentAtOpen = nav().currentItemId;
                });
            click(gallery(), u"Image5"_s);
        }));
    QCOMPARE(nav().mediaKind, kind);
    QCOMPARE(subjectTitles, subjects);
    QCOMPARE(itemTitles, items);
    QCOMPARE(itemSelected, 0);
    QVERIFY(viewerOpened);
    QVERIFY(viewerModal);
    QVERIFY(galleryDisabled);
    QCOMPARE(currentAtOpen, firstItem);
    // Image5 went back to the main menu.
    QVERIFY(!gallery()->isVisible());
    QVERIFY(mainMenu()->isVisible());
}

void TestBrowsers::mediaBrowserRebuiltForAnotherKind()
{
    start();
    m_program->navigator.show(mainMenu());
    TitleListBox *subjects = list(gallery(), u"JvListBoxTree"_s);
    TitleListBox *items = list(gallery(), u"JvListBox1"_s);
    QStringList filmSubjects;
    QStringList photoSubjects;
    QStringList photoItems;
    QVERIFY(whileModal(
        gallery(), [&] { click(mainMenu(), u"Image4"_s); },
        [&] {
            filmSubjects = subjects->titles();
            // Row 1 is نمایش, which has no films; leaving the gallery on it shows whether the
            // photo catalogue is rebuilt from the first subject.
            clickRow(subjects, 1);
            click(gallery(), u"Image5"_s);
        }));
    QVERIFY(whileModal(
        gallery(), [&] { click(mainMenu(), u"Image6"_s); },
        [&] {
            photoSubjects = subjects->titles();
            photoItems = items->titles();
        }));
    QCOMPARE(filmSubjects, (QStringList{u"مستند"_s, u"نمایش"_s}));
    QCOMPARE(photoSubjects, photoSubjectTitles);
    QCOMPARE(photoItems, photosBySubject.at(0));
    // Photo ids follow the title order of the tree, not id order, and the items are those of
    // subject 30.
    QCOMPARE(ids(gallery(), u"ListBoxTree"_s)->ids(), (QStringList{u"30"_s, u"31"_s, u"33"_s, u"32"_s}));
    QCOMPARE(ids(gallery(), u"ListBox1"_s)->ids(), (QStringList{u"300"_s, u"301"_s}));
}

void TestBrowsers::mediaNoResultRowOpensNothing()
{
    start();
    // The media kind is set directly because the gallery is shown without the main-menu button
    // that would set it.
    nav().mediaKind = MediaKind::Photo;
    m_program->navigator.show(gallery());
    TitleListBox *items = list(gallery(), u"JvListBox1"_s);
    // Row 2 is مردم, the photo subject with no photos.
    clickRow(list(gallery(), u"JvListBoxTree"_s), 2);
    QCOMPARE(items->titles(), QStringList{noResult});
    QCOMPARE(items->selectedRow(), 0);
    ProgramWindow *photoViewer = m_program->windows().photoPreviewForm;
    // Neither a double click on the placeholder nor Image3 may open the photo viewer.
    QVERIFY(!whileModal(photoViewer, [&] { doubleClickRow(items, 0); }));
    QVERIFY(!whileModal(photoViewer, [&] { click(gallery(), u"Image3"_s); }));
    QVERIFY(!photoViewer->isVisible());
    QCOMPARE(nav().currentItemId, u"-1"_s);

    // The next subject's photo opens on a double click.
    clickRow(list(gallery(), u"JvListBoxTree"_s), 3);
    // Row 3 is معماری, whose only photo کاشی has id 320; a double click on it opens the viewer and
    // makes it current.
    QVERIFY(whileModal(photoViewer, [&] { doubleClickRow(items, 0); }));
    QCOMPARE(nav().currentItemId, u"320"_s);
}

void TestBrowsers::holdingTheNextSubjectArrowWalksTheSubjects_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QList<QStringList>>("itemsBySubject");

    // Both browsers walk their own subject tree; the gallery shows photos because each test run
    // sets the media kind to Photo.
    QTest::newRow("book browser") << u"pageForm1"_s << bookSubjectTitles << booksBySubject;
    QTest::newRow("media browser") << u"galleryForm"_s << photoSubjectTitles << photosBySubject;
}

void TestBrowsers::holdingTheNextSubjectArrowWalksTheSubjects()
{
    QFETCH(QString, window);
    QFETCH(QStringList, subjects);
    QFETCH(QList<QStringList>, itemsBySubject);

    start();
    // Makes the gallery show the photo catalogue when it is the browser under test.
    nav().mediaKind = MediaKind::Photo;
    // Maps the window name from the data row to the browser: pageForm1 is the book browser, any
    // other name the gallery.
    ProgramWindow *browser = window == u"pageForm1" ? bookBrowser() : gallery();
    m_program->navigator.show(browser);
    TitleListBox *subjectList = list(browser, u"JvListBoxTree"_s);
    TitleListBox *itemList = list(browser, u"JvListBox1"_s);

    // What the item list shows after each step of the subject list: the window's own click
    // action was connected first, so the list is already rebuilt here.
    PairedList *subjectPair = nullptr;
    // Picks the paired list whose title list is the subject list, to listen to its clicked signal.
    for (PairedList *pair : browser->findChildren<PairedList *>()) {
        if (pair->titles() == subjectList)
            subjectPair = pair;
    }
    QVERIFY(subjectPair);
    QList<int> steppedTo;
    QList<QStringList> listed;
    // Slots run in connection order, so this one sees the item list after the window's own handler
    // has rebuilt it.
    connect(subjectPair, &PairedList::clicked, this, [&] {
        steppedTo.append(subjectList->selectedRow());
        listed.append(itemList->titles());
    });

    PictureControl *next = browser->picture(u"Image8"_s);
    // The press alone takes one step at once, before the hold repeater's wait ends.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(subjectList->selectedRow(), 1);
    QCOMPARE(itemList->titles(), itemsBySubject.at(1));
    // Each step rebuilds the item list, so a slow machine walks more slowly than 25 ms a step.
    QTRY_COMPARE_WITH_TIMEOUT(subjectList->selectedRow(), int(subjects.size()) - 1,
                              HoldRepeater::WaitMs + HoldRepeater::RepeatMs * int(subjects.size()) + 10000);
    // Holding on at the last row must not step past it or wrap; the steppedTo comparison below
    // would show any extra step.
    QTest::qWait(200);
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));

    QCOMPARE(subjectList->selectedRow(), int(subjects.size()) - 1);
    QCOMPARE(itemList->titles(), itemsBySubject.last());
    // Every subject was passed through in order, one step each, each with its own items.
    QList<int> everySubject;
    // Builds 1 to n−1; for the book browser that is rows 1 to 5.
    for (int row = 1; row < subjects.size(); ++row)
        everySubject.append(row);
    QCOMPARE(steppedTo, everySubject);
    for (int i = 0; i < steppedTo.size(); ++i)
        QCOMPARE(listed.at(i), itemsBySubject.at(steppedTo.at(i)));
}

void TestBrowsers::itemArrowMakesTheNextItemCurrent()
{
    start();
    nav().mediaKind = MediaKind::Photo;
    m_program->navigator.show(gallery());
    // The subject click selects the first item without making it current.
    nav().currentItemId = u"x"_s;
    clickRow(list(gallery(), u"JvListBoxTree"_s), 0);
    QCOMPARE(nav().currentItemId, u"x"_s);

    PictureControl *next = gallery()->picture(u"Image7"_s);
    // A quick press and release gives only the immediate step of one row, so the second photo,
    // نرگس (301), becomes current.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(list(gallery(), u"JvListBox1"_s)->selectedRow(), 1);
    QCOMPARE(nav().currentItemId, u"301"_s);
    PictureControl *previous = gallery()->picture(u"Image6"_s);
    // The previous-item arrow steps back to لاله, id 300.
    QTest::mousePress(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(nav().currentItemId, u"300"_s);
}

void TestBrowsers::arrowsOfEveryList_data()
{
    QTest::addColumn<QString>("window");
    // Columns: window name, arrow picture name, the arrow's top-left corner, the number in its
    // timer names, and its tooltip.
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("timers");
    QTest::addColumn<QString>("hint");

    const QString previous = u"عنوان قبل"_s;
    const QString next = u"عنوان بعد"_s;
    QTest::newRow("book browser, previous subject")
        << u"pageForm1"_s << u"Image9"_s << QPoint(420, 294) << 5 << previous;
    // This row expects the timers Timer_wait6 and jvTimer6 on the book browser's next-subject
    // arrow.
    QTest::newRow("book browser, next subject") << u"pageForm1"_s << u"Image8"_s << QPoint(420, 348) << 6 << next;
    QTest::newRow("book browser, previous book") << u"pageForm1"_s << u"Image11"_s << QPoint(11, 294) << 3 << previous;
    QTest::newRow("book browser, next book") << u"pageForm1"_s << u"Image10"_s << QPoint(11, 348) << 4 << next;
    QTest::newRow("alphabetical, previous") << u"alphabetListForm"_s << u"Image9"_s << QPoint(11, 285) << 3 << previous;
    QTest::newRow("alphabetical, next") << u"alphabetListForm"_s << u"Image8"_s << QPoint(11, 349) << 4 << next;
    QTest::newRow("media, previous subject") << u"galleryForm"_s << u"Image9"_s << QPoint(420, 293) << 5 << previous;
    QTest::newRow("media, next subject") << u"galleryForm"_s << u"Image8"_s << QPoint(420, 349) << 6 << next;
    QTest::newRow("media, previous item") << u"galleryForm"_s << u"Image6"_s << QPoint(11, 293) << 3 << previous;
    QTest::newRow("media, next item") << u"galleryForm"_s << u"Image7"_s << QPoint(11, 349) << 4 << next;
    QTest::newRow("reader, previous page") << u"pageForm2"_s << u"Image9"_s << QPoint(438, 329) << 3 << previous;
    QTest::newRow("reader, next page") << u"pageForm2"_s << u"Image8"_s << QPoint(438, 385) << 4 << next;
}

void TestBrowsers::arrowsOfEveryList()
{
    QFETCH(QString, window);
    QFETCH(QString, arrow);
    QFETCH(QPoint, position);
    QFETCH(int, timers);
    QFETCH(QString, hint);

    start();
    ProgramWindow *made = nullptr;
    // Finds the window by its name among the four windows that have arrows.
    for (ProgramWindow *candidate : {alphabetical(), bookBrowser(), gallery(), reader()}) {
        if (candidate->windowName() == window)
            made = candidate;
    }
    QVERIFY(made);
    PictureControl *control = made->picture(arrow);
    QVERIFY(control);
    // Every arrow is a 16 × 16 picture placed at the given corner.
    QCOMPARE(control->geometry(), QRect(position, QSize(16, 16)));
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
    auto *repeater = control->findChild<HoldRepeater *>();
    QVERIFY(repeater);
    // Each arrow's hold repeater owns a wait timer and a repeat timer, named after the number in
    // the data row.
    QCOMPARE(repeater->waitTimer()->objectName(), u"Timer_wait%1"_s.arg(timers));
    QCOMPARE(repeater->repeatTimer()->objectName(), u"jvTimer%1"_s.arg(timers));
}

void TestBrowsers::readerBackReturnsToTheListAsLeft()
{
    start();
    m_program->navigator.show(mainMenu());
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);
    // Records each activationRan emission; its first argument is the window that was activated.
    QSignalSpy activations(&m_program->navigator, &Navigator::activationRan);

    int selectedAfter = -2;
    QString currentAfter;
    QString readerTitle;
    bool listVisibleAfter = false;
    int listActivations = -1;
    QVERIFY(whileModal(
        alphabetical(), [&] { click(mainMenu(), u"Image3"_s); },
        [&] {
            // Row 3 is کوه و کویر, id 6.
            clickRow(books, 3);
            // Cleared after the row click, so only activations caused by the reader's round trip
            // are counted.
            activations.clear();
            const bool readerOpened = whileModal(
                reader(), [&] { click(alphabetical(), u"Image5"_s); },
                [&] {
                    readerTitle = readerTitleLabel();
                    // Image7 in the reader goes back to the window it was opened from.
                    click(reader(), u"Image7"_s);
                });
            QVERIFY(readerOpened);
            listVisibleAfter = alphabetical()->isVisible();
            selectedAfter = books->selectedRow();
            currentAfter = nav().currentBookId;
            listActivations = 0;
            // Counts the activations of the alphabetical list. None means the list was not rebuilt
            // on the way back, so row 3 and book 6 survive.
            for (const QList<QVariant> &ran : std::as_const(activations))
                listActivations += ran.at(0).value<ProgramWindow *>() == alphabetical() ? 1 : 0;
        }));
    QCOMPARE(readerTitle, u"عنوان کتاب : کوه و کویر"_s);
    QVERIFY(listVisibleAfter);
    QCOMPARE(listActivations, 0);
    QCOMPARE(selectedAfter, 3);
    QCOMPARE(currentAfter, u"6"_s);
}

void TestBrowsers::readerBackFromTheBookBrowserBringsUpTheRebuiltList()
{
    start();
    m_program->navigator.show(alphabetical());
    // Image2 swaps the alphabetical list for the book browser, hiding the list.
    click(alphabetical(), u"Image2"_s);
    QVERIFY(!alphabetical()->isVisible());
    // Row 3 is نثر; its only book كليله و دمنه has id 3.
    clickRow(list(bookBrowser(), u"JvListBoxTree"_s), 3);
    QCOMPARE(nav().currentBookId, u"3"_s);

    QString readerTitle;
    QVERIFY(whileModal(
        reader(), [&] { click(bookBrowser(), u"Image5"_s); },
        [&] {
            readerTitle = readerTitleLabel();
            click(reader(), u"Image7"_s);
        }));
    QCOMPARE(readerTitle, u"عنوان کتاب : كليله و دمنه"_s);
    // Going back from a reader opened on the book browser brings up the alphabetical list rebuilt
    // on its first row (book 2). The book browser stays visible as well.
    QVERIFY(!reader()->isVisible());
    QVERIFY(alphabetical()->isVisible());
    QVERIFY(bookBrowser()->isVisible());
    TitleListBox *books = list(alphabetical(), u"JvListBox1"_s);
    QCOMPARE(books->titles(), alphabeticalTitles);
    QCOMPARE(books->selectedRow(), 0);
    QCOMPARE(nav().currentBookId, u"2"_s);
}

void TestBrowsers::closeTheMainMenuOverTheBookBrowser()
{
    // The whileModal results are not checked here; the checks after the nested calls and
    // currentTestFailed in the callers catch a failed step.
    whileModal(
        mainMenu(), [&] { m_program->navigator.openModal(mainMenu()); },
        [&] {
            whileModal(
                alphabetical(), [&] { click(mainMenu(), u"Image3"_s); },
                [&] {
                    click(alphabetical(), u"Image2"_s);
                    // What the platform sends for WM_DELETE_WINDOW (Alt+F4 under a window manager).
                    QCloseEvent close;
                    // The event goes to the main menu's QWindow, where the platform would deliver
                    // it, so the window's own close handling runs.
                    QCoreApplication::sendEvent(mainMenu()->windowHandle(), &close);
                });
        });
    QVERIFY(!mainMenu()->isVisible());
    QVERIFY(!alphabetical()->isVisible());
    QVERIFY(bookBrowser()->isVisible());
    // The book browser must be left usable, not disabled behind a modal window that no longer
    // exists.
    QVERIFY(bookBrowser()->isEnabled());
    // The main menu's close handler closed the connection.
    QVERIFY(!m_program->context.connection.isOpen());
}

void TestBrowsers::bookBrowserReadsAfterTheMainMenuWasClosed()
{
    start();
    closeTheMainMenuOverTheBookBrowser();
    // A failed QVERIFY in the helper returns only from the helper, so the test must stop here
    // itself.
    if (QTest::currentTestFailed())
        return;

    // Row 4 is تاریخ; listing its books needs the library, so the connection must be open again
    // after this click.
    clickRow(list(bookBrowser(), u"JvListBoxTree"_s), 4);
    QCOMPARE(list(bookBrowser(), u"JvListBox1"_s)->titles(), booksBySubject.at(4));
    QCOMPARE(nav().currentBookId, u"4"_s);
    QVERIFY(m_program->context.connection.isOpen());
    QString title;
    QVERIFY(whileModal(
        reader(), [&] { click(bookBrowser(), u"Image5"_s); }, [&] { title = readerTitleLabel(); }));
    QCOMPARE(title, u"عنوان کتاب : يزد در تاریخ"_s);
    QVERIFY(m_program->messages.isEmpty());
    // The close of the main menu must not have set the program ending.
    QVERIFY(!m_program->navigator.isEnding());
}

void TestBrowsers::libraryGoneWhileTheMainMenuWasClosedIsReported()
{
    start();
    closeTheMainMenuOverTheBookBrowser();
    if (QTest::currentTestFailed())
        return;
    const QString file = m_program->context.connection.path();
    // With the library file gone, the next read from it has to fail.
    QVERIFY(QFile::remove(file));

    // Selecting تاریخ makes the browser read the library again.
    clickRow(list(bookBrowser(), u"JvListBoxTree"_s), 4);
    // The error handler's message, and the end of the program.
    QCOMPARE(m_program->messages.size(), 1);
    // Exactly one message, naming the missing file, and the navigator set to end the program.
    QVERIFY2(m_program->messages.first().contains(file), qPrintable(m_program->messages.first()));
    QVERIFY(m_program->navigator.isEnding());
}

void TestBrowsers::photoViewerStepsThroughTheItemList()
{
    start();
    nav().mediaKind = MediaKind::Photo;
    m_program->navigator.show(gallery());
    // The gallery window is a TgalleryForm, whose item-stepping methods are called directly here.
    auto *browser = static_cast<TgalleryForm *>(gallery());
    TitleListBox *items = list(gallery(), u"JvListBox1"_s);
    QCOMPARE(items->titles(), photosBySubject.at(0));

    // selectNextItem returns true when it moved; from row 0 it moves to نرگس, id 301.
    QVERIFY(browser->selectNextItem());
    QCOMPARE(items->selectedRow(), 1);
    QCOMPARE(nav().currentItemId, u"301"_s);
    // The last item: no further, nothing changes.
    QVERIFY(!browser->selectNextItem());
    QCOMPARE(items->selectedRow(), 1);
    QCOMPARE(nav().currentItemId, u"301"_s);
    // The slide show goes round to the first.
    browser->selectNextItemRound();
    QCOMPARE(items->selectedRow(), 0);
    QCOMPARE(nav().currentItemId, u"300"_s);
    browser->selectNextItemRound();
    QCOMPARE(nav().currentItemId, u"301"_s);
    QVERIFY(browser->selectPreviousItem());
    QCOMPARE(nav().currentItemId, u"300"_s);
    // selectPreviousItem returns false on row 0 and does not wrap.
    QVERIFY(!browser->selectPreviousItem());
    QCOMPARE(items->selectedRow(), 0);

    // A subject of one photo: round and round on the same one.
    clickRow(list(gallery(), u"JvListBoxTree"_s), 1);
    browser->selectNextItemRound();
    QCOMPARE(items->selectedRow(), 0);
    QCOMPARE(nav().currentItemId, u"310"_s);
}

GANJINE_TEST_MAIN(TestBrowsers)
#include "TestBrowsers.moc"
