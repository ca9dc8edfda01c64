/*
 * Drives the program's book reader window on a small library, with a real web view offscreen. It
 * checks the detail labels and their tooltips, the cover, the page list, page loading, marking of
 * a search phrase, and what happens with hostile page content. Every case calls start, which
 * builds the library with fillLibrary plus an optional extra step and opens the program. open then
 * writes the navigation state (book, page, origin, phrase) and hides and shows the reader, as the
 * program's openers do. A page's markup goes into blank.html after that page loads, so bodies
 * compare as blankBody followed by the page's own markup.
 */
#include <sys/stat.h>

#include <functional>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "pages/PageView.h"
#include "store/Library.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/ShownAsText.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// The single entry the page list shows for a book with no pages; its id in the parallel id list is
// -1.
const QString noResult = u"هيچ موردي يافت نشد"_s;
// How each found occurrence is wrapped in the page; %1 is the occurrence as the page spells it,
// not as the phrase was typed.
const QString mark = u"<font style=\"background:yellow;color:maroon\">%1</font>"_s;
// The library's empty page: the sheet it links is the one the program generates.
const QByteArray blankPage = "<html><head><meta charset=\"utf-8\">"
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\">"
                             "</head><body><hr id=\"blank\"></body></html>";
// The body of blankPage as the view reports it; every page shown on blank.html starts with it.
const QString blankBody = u"<hr id=\"blank\">"_s;
// First web engine loads can be slow, so waits for a page body use 30 s.
constexpr int pageTimeoutMs = 30000;

// A 20x30 picture of a single colour, as PNG bytes; cover checks compare its size and the colour
// of one pixel.
QByteArray pngBytes(const QColor &color)
{
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Book 1 has three pages, given out of priority order; book 2 has a cover and one page;
// book 3 has no pages.
void fillLibrary(TinyLibrary &library)
{
    // Pages 11 to 13 are given as 12, 11, 13 with priorities 2, 1, 3, so a list ordered by
    // priority reads 11, 12, 13. Book 2's cover type png goes with the Photo/2.png written at the
    // end, and style 7 gives class7 its colour.
    library.book(1, u"گلستان"_s)
        .bookDetails(1, u"سعدی"_s, u"ندارد"_s, u"امیرکبیر"_s, u"1390"_s, u"964-00-0000-1"_s, 2,
                     u"حکایت‌ها و پندها"_s)
        .book(2, u"بوستان"_s, u"png"_s)
        .book(3, u"دفتر خالی"_s)
        .page(12, 1, u"باب دوم"_s, u"<p>در اخلاق درویشان</p>"_s, 2)
        .page(11, 1, u"باب اول"_s, u"<p>در سیرت پادشاهان</p>"_s, 1)
        .page(13, 1, u"باب سوم"_s, u"<p>در فضیلت قناعت</p>"_s, 3)
        .page(21, 2, u"آغاز"_s, u"<p>گل سرخ و گل زرد، گل</p>"_s, 1)
        .style(7, u"رنگی"_s, u"color:rgb(1, 2, 3)"_s)
        .writeFile(u"blank.html"_s, blankPage)
        .writeFile(u"Photo/2.png"_s, pngBytes(QColor(200, 30, 40)));
}

} // namespace

// The book reader of the whole program on a tiny library, with a real web view offscreen.
class TestReaderWindow : public ProgramTest
{
    Q_OBJECT

private slots:
    void openedFromTheAlphabeticalList();
    void detailLabels_data();
    void detailLabels();
    void longDetailsShowWholeWhenPointedAt();
    void detailLabelsAreRegularNotBold();
    void pageTitleIsSizedToItsText_data();
    void pageTitleIsSizedToItsText();
    void markupInTitlesAndDetailsIsShownAsText();
    void cover_data();
    void cover();
    void coverOfThePreviousBookIsNotKept();
    void bookWithoutPages();
    void ordinaryOpeningStartsAtTheFirstPage();
    void pageChosenByTheSearchWindow_data();
    void pageChosenByTheSearchWindow();
    void phraseMarking_data();
    void phraseMarking();
    void phraseInsideATagStaysAsItIs();
    void arrowsStepThePagesAndReload();
    void holdingNextOnTheLastPageDoesNothing();
    void holdingNextWalksThePagesAndShowsTheLastSelected();
    void clickingAPageShowsIt();
    void generatedStyleSheetStylesThePage();
    void missingBlankPageStillShowsThePage();
    void attackingPageShowsNothingPrivate();

private:
    // extra runs after fillLibrary inside the same library build, so it can add rows, change them
    // or remove files before the program reads the library.
    void start(const std::function<void(TinyLibrary &)> &extra = {});
    // pageId defaults to "0" and origin to None, so an ordinary opening is asked for unless a case
    // says otherwise.
    void open(const QString &bookId, const QString &pageId = u"0"_s, ViewOrigin origin = ViewOrigin::None,
              const QString &phrase = {});
    QString bodyHtml() const { return PageProbes::bodyHtml(*view()); }
    QVariant evaluate(const QString &script) const { return PageProbes::evaluate(page(), script); }
    bool waitForBody(const QString &part) const;

    // pageForm2 is the reader; the other helpers find its controls by their design names.
    ProgramWindow *reader() const { return m_program->windows().pageForm2; }
    PageView *view() const { return reader()->findChild<PageView *>(u"WebBrowser1"_s); }
    QWebEnginePage *page() const { return PageProbes::webView(*view())->page(); }
    TitleListBox *pages() const { return reader()->control<TitleListBox>(u"JvListBox3"_s); }
    QString labelText(const QString &name) const { return reader()->control<QLabel>(name)->text(); }
    // Written by open and read by the reader each time it is shown.
    NavigationState &nav() const { return m_program->context.nav; }
};

void TestReaderWindow::start(const std::function<void(TinyLibrary &)> &extra)
{
    // The library build runs inside startProgram, before the program opens the library.
    startProgram([&](TinyLibrary &library) {
        fillLibrary(library);
        if (extra)
            extra(library);
    });
    // The database must be open and the reader must hold its page view before any case goes on.
    QVERIFY(m_program->context.connection.isOpen());
    QVERIFY(view());
}

// Opens the reader as its openers do, without the modal wait: the tests read it while it shows.
void TestReaderWindow::open(const QString &bookId, const QString &pageId, ViewOrigin origin, const QString &phrase)
{
    // All four fields are set on every call, so no phrase or origin from an earlier opening is
    // carried into this one.
    nav().currentBookId = bookId;
    nav().currentPageId = pageId;
    nav().viewOrigin = origin;
    nav().searchPhrase = phrase;
    // Hiding first makes show a fresh opening even while the reader is already up, so it reads the
    // navigation state again.
    m_program->navigator.hide(reader());
    m_program->navigator.show(reader());
}

bool TestReaderWindow::waitForBody(const QString &part) const
{
    // Polls the live body until the fragment appears; false means it never appeared within
    // pageTimeoutMs.
    return QTest::qWaitFor([&] { return bodyHtml().contains(part); }, pageTimeoutMs);
}

void TestReaderWindow::openedFromTheAlphabeticalList()
{
    start();
    m_program->navigator.show(m_program->windows().alphabetListForm);
    auto *books = m_program->windows().alphabetListForm->control<TitleListBox>(u"JvListBox1"_s);
    // بوستان, دفتر خالی, گلستان: the third row.
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->visualRect(books->model()->index(2, 0)).center());
    // Selecting the row alone makes book 1 current, before any button is pressed.
    QCOMPARE(nav().currentBookId, u"1"_s);

    bool modal = false;
    bool pageShown = false;
    QString body;
    QString title;
    QString pageTitle;
    // Clicking Image5 opens the reader modally. While it is modal, the callback reads what it
    // shows and clicks Image7, which closes it and leaves the list showing.
    const bool opened = whileModal(
        reader(), [&] { ProgramHarness::click(m_program->windows().alphabetListForm->picture(u"Image5"_s)); },
        [&] {
            modal = m_program->navigator.isModal(reader()) && reader()->isVisible();
            pageShown = waitForBody(u"سیرت"_s);
            body = bodyHtml();
            title = labelText(u"Label2"_s);
            pageTitle = labelText(u"Label1"_s);
            ProgramHarness::click(reader()->picture(u"Image7"_s));
        });

    QVERIFY(opened);
    QVERIFY(modal);
    QVERIFY(pageShown);
    // The page's markup follows the blank page's rule, so the page was shown on blank.html.
    QCOMPARE(body, blankBody + u"<p>در سیرت پادشاهان</p>"_s);
    QCOMPARE(title, u"عنوان کتاب : گلستان"_s);
    QCOMPARE(pageTitle, u"باب اول"_s);
    QVERIFY(!reader()->isVisible());
    QVERIFY(m_program->windows().alphabetListForm->isVisible());
    QVERIFY(m_program->messages.isEmpty());
}

void TestReaderWindow::detailLabels_data()
{
    // Each row holds the book to open, the seven label texts in the order detailLabels reads them,
    // and the description box text.
    QTest::addColumn<QString>("bookId");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("description");

    QTest::newRow("every detail") << u"1"_s << QStringList{u"عنوان کتاب : گلستان"_s,  u"مولف : سعدی"_s,
                                                           u"مترجم : ندارد"_s,        u"ناشر : امیرکبیر"_s,
                                                           u"شابک : 964-00-0000-1"_s, u"سال نشر1390"_s,
                                                           u"تعداد جلد : 2"_s}
                                  << u"حکایت‌ها و پندها"_s;
    // detailLabels itself sets book 3's details to NULL; each label then shows its caption alone,
    // and the description is empty.
    QTest::newRow("null details read empty") << u"3"_s << QStringList{u"عنوان کتاب : دفتر خالی"_s,
                                                                      u"مولف : "_s,
                                                                      u"مترجم : "_s,
                                                                      u"ناشر : "_s,
                                                                      u"شابک : "_s,
                                                                      u"سال نشر"_s,
                                                                      u"تعداد جلد : "_s}
                                             << QString();
    // The pages of a book whose row has gone can still be reached through the search window.
    QTest::newRow("book row gone") << u"9"_s
                                   << QStringList{u"عنوان کتاب : "_s, u"مولف : "_s, u"مترجم : "_s,    u"ناشر : "_s,
                                                  u"شابک : "_s,       u"سال نشر"_s, u"تعداد جلد : "_s}
                                   << QString();
}

void TestReaderWindow::detailLabels()
{
    QFETCH(QString, bookId);
    QFETCH(QStringList, labels);
    QFETCH(QString, description);

    // Applied to every row, so only the book 3 row sees the nulled details.
    start([](TinyLibrary &library) {
        library.db().exec(u"update book_info set author=NULL, translator=NULL, publisher=NULL, "
                          "pub_year=NULL, isbn=NULL, vol_num=NULL, description=NULL where id=3"_s);
    });
    // The details of another book first: every label must be replaced.
    open(bookId == u"1" ? u"3"_s : u"1"_s);
    // Opened second, after another book, so a label this opening does not rewrite still holds the
    // other book's text and fails the compare.
    open(bookId);
    // Title, author, translator, publisher, ISBN, year and volume count, in the same order as the
    // data rows.
    const QStringList names = {u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label7"_s,
                               u"Label5"_s, u"Label6"_s, u"Label8"_s};
    QStringList shown;
    for (const QString &name : names)
        shown << labelText(name);
    QCOMPARE(shown, labels);
    // The description box takes the description as plain text; a NULL description leaves it empty.
    QCOMPARE(reader()->control<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), description);
    QVERIFY(m_program->messages.isEmpty());
}

void TestReaderWindow::longDetailsShowWholeWhenPointedAt()
{
    const QString longTitle =
        u"گلستان سعدی با شرح واژه‌ها و حکایت‌های برگزیده برای دانش‌آموزان"_s;
    start([&](TinyLibrary &library) { library.book(7, longTitle); });
    open(u"7"_s);
    auto *title = reader()->control<QLabel>(u"Label2"_s);
    QCOMPARE(title->text(), u"عنوان کتاب : "_s + longTitle);
    // A title too long for its label carries its whole text as a tooltip.
    QCOMPARE(title->toolTip(), title->text());
    QTest::mouseMove(title);
    // The tooltip appears only after a hover delay, so the check retries.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), title->text());
    // Hidden so that no tooltip is still up when the next book opens.
    QToolTip::hideText();
    // A short title fits: no tip, and none left from the book before.
    open(u"1"_s);
    QCOMPARE(title->text(), u"عنوان کتاب : گلستان"_s);
    QCOMPARE(title->toolTip(), QString());
}

void TestReaderWindow::detailLabelsAreRegularNotBold()
{
    start();
    open(u"1"_s);
    // The window took the program font, which is bold.
    QVERIFY(reader()->font().bold());
    for (const QString &name :
         {u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label7"_s, u"Label5"_s, u"Label6"_s, u"Label8"_s}) {
        // Each detail label is checked on its own; the label name is given in any failure.
        const QFont font = reader()->control<QLabel>(name)->font();
        QVERIFY2(!font.bold(), qPrintable(name));
        // The face the label is really drawn with, not only the one asked for.
        QVERIFY2(!QFontInfo(font).bold(), qPrintable(name));
        // Each detail label uses Tahoma 8 pt, whatever the window font.
        QCOMPARE(font.family(), u"Tahoma"_s);
        QCOMPARE(font.pointSize(), 8);
    }
}

void TestReaderWindow::pageTitleIsSizedToItsText_data()
{
    QTest::addColumn<QString>("title");
    // cut is true when the title is wider than the whole window, so the label stops at x 0.
    QTest::addColumn<bool>("cut");

    QTest::newRow("short") << u"باب"_s << false;
    // Wider than the 180-wide design place but narrower than the window: the label grows leftward
    // and stays whole.
    QTest::newRow("wider than the design room")
        << u"گلستان سعدی با شرح واژه‌ها و حکایت‌های برگزیده"_s << false;
    // Twenty copies joined by spaces, wider than the 790 pixels to the left of the right edge.
    QTest::newRow("wider than the window")
        << QStringList(20, u"گلستان سعدی با شرح واژه‌ها"_s).join(u' ') << true;
}

void TestReaderWindow::pageTitleIsSizedToItsText()
{
    QFETCH(QString, title);
    QFETCH(bool, cut);

    // Page 41 becomes book 3's only page, so opening book 3 at page 41 shows this title.
    start([&](TinyLibrary &library) { library.page(41, 3, title, u"<p id=\"shown\">متن</p>"_s, 1); });
    auto *label = reader()->control<QLabel>(u"Label1"_s);
    // Right to left, the title keeps the right edge of its design place (610 + 180).
    const int right = 790;
    open(u"3"_s, u"41"_s);
    QVERIFY(waitForBody(u"shown"_s));
    // Retried, since the title may be set after the body has appeared.
    QTRY_COMPARE(label->text(), title);
    // The label's natural width for this title; the geometry checks below are measured against it.
    const int wanted = label->sizeHint().width();
    QCOMPARE(label->geometry().right() + 1, right);
    // The top stays at the design's 106, whatever the width.
    QCOMPARE(label->y(), 106);
    // The height follows the text too, not only the width.
    QCOMPARE(label->height(), label->sizeHint().height());
    if (cut) {
        // Cut at the window's edge, and whole in the tooltip.
        QVERIFY(wanted > right);
        // A wanted width above 790 cannot fit left of x 790, so the label starts at 0 and is 790
        // wide.
        QCOMPARE(label->x(), 0);
        QCOMPARE(label->toolTip(), title);
    } else {
        QCOMPARE(label->width(), wanted);
        QCOMPARE(label->toolTip(), QString());
        // A width above 180 must extend past the design x 610: a wanted width of 250, for example,
        // puts x at 540.
        if (wanted > 180)
            QVERIFY(label->x() < 610);
    }

    // The next page's short title: the label shrinks to it, from the same right edge.
    open(u"1"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    QTRY_COMPARE(label->text(), u"باب اول"_s);
    QCOMPARE(label->width(), label->sizeHint().width());
    QVERIFY(label->width() < 180);
    QCOMPARE(label->geometry().right() + 1, right);
    QCOMPARE(label->toolTip(), QString());
}

void TestReaderWindow::markupInTitlesAndDetailsIsShownAsText()
{
    // Photo/2.png is a real picture: read as markup, these texts would show it.
    const QString bookTitle =
        u"<b>گلستان</b> و <img src=\"Photo/2.png\"> با شرح واژه‌ها و حکایت‌های برگزیده"_s;
    // Holds an entity and a tag, to check that both are shown as written.
    const QString author = u"<i>سعدی</i> &amp; دیگران"_s;
    const QString translator = u"&lt;ندارد&gt;"_s;
    const QString pageTitle = u"<u>باب</u> <img src=\"Photo/2.png\">"_s;
    const QString description = u"<p>حکایت‌ها</p>"_s;
    start([&](TinyLibrary &library) {
        library.book(8, bookTitle)
            .bookDetails(8, author, translator, u"امیرکبیر"_s, u"1390"_s, u"964-00-0000-1"_s, 2, description)
            .page(81, 8, pageTitle, u"<p id=\"shown\">متن</p>"_s, 1);
    });
    // Book 8's first page is 81, so its title lands in Label1.
    open(u"8"_s);
    QVERIFY(waitForBody(u"shown"_s));
    auto *title = reader()->control<QLabel>(u"Label1"_s);
    QTRY_COMPARE(title->text(), pageTitle);
    // labelShows is asked whether the label shows the title's markup as its literal characters.
    QVERIFY(ShownAsText::labelShows(title, pageTitle));
    const QList<std::pair<QString, QString>> details = {{u"Label2"_s, u"عنوان کتاب : "_s + bookTitle},
                                                        {u"Label3"_s, u"مولف : "_s + author},
                                                        {u"Label4"_s, u"مترجم : "_s + translator}};
    for (const auto &[name, text] : details)
        QVERIFY2(ShownAsText::labelShows(reader()->control<QLabel>(name), text), qPrintable(name));
    // The description box keeps the paragraph tags as text.
    QCOMPARE(reader()->control<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), description);

    // The book title is longer than its label: pointed at, it shows whole and as written.
    auto *bookLabel = reader()->control<QLabel>(u"Label2"_s);
    // The tooltip carries the same raw text as the label.
    QCOMPARE(bookLabel->toolTip(), bookLabel->text());
    // The pointer first goes to a point away from the label, so the next move is a real entry and
    // brings up the tooltip.
    QTest::mouseMove(reader(), QPoint(20, 580));
    QTest::mouseMove(bookLabel);
    QTRY_VERIFY(QToolTip::isVisible());
    // Read before the tip is hidden, as the text the tooltip would show.
    const QString tipShown = ShownAsText::toolTipShown(QToolTip::text());
    QToolTip::hideText();
    // A pointer left where the next case points would not move there.
    QTest::mouseMove(reader(), QPoint(20, 580));
    QCOMPARE(tipShown, u"عنوان کتاب : "_s + bookTitle);
}

void TestReaderWindow::cover_data()
{
    QTest::addColumn<QString>("pic1");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("shown");

    QTest::addColumn<QString>("made"); // "file", or what stands at the cover's name instead

    QTest::newRow("png cover") << u"png"_s << pngBytes(QColor(10, 120, 200)) << true << u"file"_s;
    // The case of pic1 does not matter: PNG still finds the cover written as Photo/1.png.
    QTest::newRow("upper-case file name") << u"PNG"_s << pngBytes(QColor(10, 120, 200)) << true << u"file"_s;
    // With no pic1 value the cover stays empty, even though Photo/1.png exists.
    QTest::newRow("empty pic1") << QString() << pngBytes(QColor(10, 120, 200)) << false << u"file"_s;
    // No bytes, so no file is written for this row.
    QTest::newRow("missing file") << u"jpg"_s << QByteArray() << false << u"file"_s;
    QTest::newRow("corrupt file") << u"png"_s << QByteArray("not a picture at all") << false << u"file"_s;
    // Opened as a picture, it would hold the reader (and the program) for ever.
    QTest::newRow("FIFO") << u"png"_s << QByteArray() << false << u"fifo"_s;
    // A link to an endless device: read whole, it would never end.
    QTest::newRow("link to /dev/zero") << u"png"_s << QByteArray() << false << u"zero"_s;
}

void TestReaderWindow::cover()
{
    QFETCH(QString, pic1);
    QFETCH(QByteArray, file);
    QFETCH(bool, shown);
    QFETCH(QString, made);

    start([&](TinyLibrary &library) {
        // The row's pic1 value replaces book 1's.
        library.db().exec(u"update book_info set pic1=? where id=1"_s, {pic1});
        // Rows with no bytes write no file, which leaves the path free for the FIFO or the link
        // made next.
        if (!file.isEmpty())
            library.writeFile(u"Photo/1.png"_s, file);
        const QString path = library.folder() + u"/Photo/1.png"_s;
        if (made == u"fifo") {
            QVERIFY(QDir().mkpath(library.folder() + u"/Photo"_s));
            // mkfifo returns 0 on success; the 0644 mode lets the reader open it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (made == u"zero") {
            QVERIFY(QDir().mkpath(library.folder() + u"/Photo"_s));
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        }
    });
    PictureControl *cover = reader()->picture(u"book_image1"_s);
    // The picture shown before any book, used as the empty state when no cover should show.
    const QImage empty = cover->picture();
    open(u"1"_s);
    if (shown) {
        // The 20x30 PNG is kept at its own size and stretched to fill the 105x145 control.
        QCOMPARE(cover->picture().size(), QSize(20, 30));
        QCOMPARE(cover->picture().pixelColor(5, 5), QColor(10, 120, 200));
        QVERIFY(cover->stretch());
        QCOMPARE(cover->size(), QSize(105, 145));
    } else {
        QCOMPARE(cover->picture(), empty);
    }
    // A cover that cannot be shown is no reason for a message, and the book still opens.
    QVERIFY(m_program->messages.isEmpty());
    // The title and the three pages prove the book opened, whatever happened to its cover.
    QCOMPARE(labelText(u"Label2"_s), u"عنوان کتاب : گلستان"_s);
    QCOMPARE(pages()->count(), 3);
}

void TestReaderWindow::coverOfThePreviousBookIsNotKept()
{
    start();
    PictureControl *cover = reader()->picture(u"book_image1"_s);
    const QImage empty = cover->picture();
    open(u"2"_s);
    // Book 2's cover is the red PNG that fillLibrary wrote.
    QCOMPARE(cover->picture().pixelColor(5, 5), QColor(200, 30, 40));
    open(u"1"_s);
    // Book 1 has no cover type, so the picture must go back to empty rather than keep book 2's.
    QCOMPARE(cover->picture(), empty);
}

void TestReaderWindow::bookWithoutPages()
{
    start();
    open(u"1"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    QCOMPARE(labelText(u"Label1"_s), u"باب اول"_s);
    // Counted before book 3 opens, to show that opening it starts no navigation.
    const quint64 navigations = view()->navigations();
    // Armed before the click, so the completion of the load that follows cannot be missed.
    QSignalSpy complete(view(), &PageView::documentComplete);
    open(u"3"_s);
    QCOMPARE(pages()->titles(), QStringList{noResult});
    // The id list runs parallel to the titles and holds -1 for the no-result entry.
    QCOMPARE(reader()->control<IdListBox>(u"ListBox3"_s)->ids(), QStringList{u"-1"_s});
    QCOMPARE(pages()->selectedRow(), 0);
    // Nothing is navigated: the view and the page title stay as they were.
    QCOMPARE(view()->navigations(), navigations);
    QCOMPARE(labelText(u"Label1"_s), u"باب اول"_s);
    QCOMPARE(labelText(u"Label2"_s), u"عنوان کتاب : دفتر خالی"_s);

    // Clicking the single entry loads the empty page and inserts nothing.
    QTest::mouseClick(pages()->viewport(), Qt::LeftButton, {},
                      pages()->visualRect(pages()->model()->index(0, 0)).center());
    // The click makes -1 the current page, which loads the blank page with no content.
    QCOMPARE(nav().currentPageId, u"-1"_s);
    // Exactly one navigation, the blank page's.
    QCOMPARE(view()->navigations(), navigations + 1);
    QVERIFY(complete.wait(pageTimeoutMs));
    QCOMPARE(bodyHtml(), blankBody);
    QVERIFY(m_program->messages.isEmpty());
}

void TestReaderWindow::ordinaryOpeningStartsAtTheFirstPage()
{
    start();
    // A page of this very book left current by an earlier opening.
    open(u"1"_s, u"13"_s);
    QCOMPARE(pages()->titles(), (QStringList{u"باب اول"_s, u"باب دوم"_s, u"باب سوم"_s}));
    QCOMPARE(reader()->control<IdListBox>(u"ListBox3"_s)->ids(), (QStringList{u"11"_s, u"12"_s, u"13"_s}));
    // Not a search opening, so the stored page 13 is ignored and the first row, page 11, is
    // selected.
    QCOMPARE(pages()->selectedRow(), 0);
    QCOMPARE(nav().currentPageId, u"11"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    QCOMPARE(bodyHtml(), blankBody + u"<p>در سیرت پادشاهان</p>"_s);
    QCOMPARE(labelText(u"Label1"_s), u"باب اول"_s);
}

void TestReaderWindow::pageChosenByTheSearchWindow_data()
{
    // row is the list row expected to be selected. A page of another book (21 is book 2's), a
    // value that is not a number, or an empty one falls back to row 0.
    QTest::addColumn<QString>("pageId");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("content");

    QTest::newRow("hit page of the book") << u"12"_s << 1 << u"<p>در اخلاق درویشان</p>"_s;
    QTest::newRow("last page") << u"13"_s << 2 << u"<p>در فضیلت قناعت</p>"_s;
    QTest::newRow("page of another book") << u"21"_s << 0 << u"<p>در سیرت پادشاهان</p>"_s;
    QTest::newRow("not a number") << u"1/300.jpg"_s << 0 << u"<p>در سیرت پادشاهان</p>"_s;
    QTest::newRow("empty") << QString() << 0 << u"<p>در سیرت پادشاهان</p>"_s;
}

void TestReaderWindow::pageChosenByTheSearchWindow()
{
    QFETCH(QString, pageId);
    QFETCH(int, row);
    QFETCH(QString, content);

    start();
    // A search opening, with a phrase that appears in none of book 1's pages, so only the choice
    // of page is tested.
    open(u"1"_s, pageId, ViewOrigin::Search, u"نیست"_s);
    QCOMPARE(pages()->selectedRow(), row);
    // The current page becomes the id the chosen row holds; row 1, for example, gives 12.
    QCOMPARE(nav().currentPageId, reader()->control<IdListBox>(u"ListBox3"_s)->id(row));
    QVERIFY(waitForBody(content));
    QCOMPARE(bodyHtml(), blankBody + content);
    // The page title label follows the selected row.
    QCOMPARE(labelText(u"Label1"_s), pages()->title(row));
    QVERIFY(m_program->messages.isEmpty());
}

void TestReaderWindow::phraseMarking_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("expected");

    // Both occurrences are wrapped; the text between them is left as it is.
    QTest::newRow("every occurrence") << u"<p>گل سرخ و گل زرد</p>"_s << u"گل"_s
                                      << u"<p>"_s + mark.arg(u"گل"_s) + u" سرخ و "_s + mark.arg(u"گل"_s)
            + u" زرد</p>"_s;
    // The exact-search phrase carries a space on each side: the mark takes the spaces, and
    // an occurrence next to a tag or at an end of the text has no space there to match.
    QTest::newRow("exact phrase with spaces")
        << u"<p>گل سرخ و گل زرد، گل</p>"_s << u" گل "_s << u"<p>گل سرخ و"_s + mark.arg(u" گل "_s) + u"زرد، گل</p>"_s;
    // Each occurrence is marked in the page's own letters, as the search found it.
    QTest::newRow("letter case: the page's own letters")
        << u"<p>Hafez and HAFEZ</p>"_s << u"hafez"_s
        << u"<p>"_s + mark.arg(u"Hafez"_s) + u" and "_s + mark.arg(u"HAFEZ"_s) + u"</p>"_s;
    // The phrase typed with one form of these letters matches text stored with the other form, and
    // the mark keeps the stored spelling.
    QTest::newRow("typed with ی, stored with ي")
        << u"<p>كتابي نو</p>"_s << u"کتابی"_s << u"<p>"_s + mark.arg(u"كتابي"_s) + u" نو</p>"_s;
    // With no match the page is shown unchanged.
    QTest::newRow("phrase absent") << u"<p>متن</p>"_s << u"گل"_s << u"<p>متن</p>"_s;
    QTest::newRow("empty phrase marks nothing") << u"<p>متن</p>"_s << QString() << u"<p>متن</p>"_s;
}

void TestReaderWindow::phraseMarking()
{
    QFETCH(QString, content);
    QFETCH(QString, phrase);
    QFETCH(QString, expected);

    // Page 41 is book 3's only page and takes each row's content.
    start([&](TinyLibrary &library) { library.page(41, 3, u"گل‌ها"_s, content, 1); });
    open(u"3"_s, u"41"_s, ViewOrigin::Search, phrase);
    // Waits for the closing tag that ends every row's content.
    QVERIFY(waitForBody(u"</p>"_s));
    // The body must equal blankBody plus the expected markup exactly, so an extra or a missing
    // mark fails.
    QCOMPARE(bodyHtml(), blankBody + expected);
    // The page title is never marked.
    QCOMPARE(labelText(u"Label1"_s), u"گل‌ها"_s);
}

void TestReaderWindow::phraseInsideATagStaysAsItIs()
{
    start([](TinyLibrary &library) {
        // The word span is both a tag name and text here, and the em marks the end of the content.
        library.page(41, 3, u"عنوان"_s, u"<span>یک span</span><em id=\"done\">پایان</em>"_s, 1);
    });
    open(u"3"_s, u"41"_s, ViewOrigin::Search, u"span"_s);
    QVERIFY(waitForBody(u"done"_s));
    // Only the text the reader sees is marked: the span element stays.
    QCOMPARE(evaluate(u"document.body.getElementsByTagName('span').length"_s).toInt(), 1);
    // One font element: the single visible occurrence inside the span.
    QCOMPARE(evaluate(u"document.body.getElementsByTagName('font').length"_s).toInt(), 1);
    QVERIFY(bodyHtml().contains(u"<span>یک "_s + mark.arg(u"span"_s) + u"</span>"_s));

    // An ordinary opening of the same page marks nothing.
    open(u"3"_s, u"41"_s);
    QVERIFY(QTest::qWaitFor([&] { return bodyHtml().contains(u"<span>یک span</span>"_s); }, pageTimeoutMs));
    // An ordinary opening leaves no font element, so no mark from the search opening remains.
    QCOMPARE(evaluate(u"document.body.getElementsByTagName('font').length"_s).toInt(), 0);
}

void TestReaderWindow::arrowsStepThePagesAndReload()
{
    start();
    open(u"1"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    PictureControl *next = reader()->picture(u"Image8"_s);
    PictureControl *previous = reader()->picture(u"Image9"_s);

    // A separate press and release, with no hold in between, steps one page.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(pages()->selectedRow(), 1);
    QCOMPARE(nav().currentPageId, u"12"_s);
    QVERIFY(waitForBody(u"اخلاق"_s));
    // The empty page was loaded again: the earlier page is gone.
    QCOMPARE(bodyHtml(), blankBody + u"<p>در اخلاق درویشان</p>"_s);
    // Retried, since the title may follow the body.
    QTRY_COMPARE(labelText(u"Label1"_s), u"باب دوم"_s);

    QTest::mousePress(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(pages()->selectedRow(), 0);
    QVERIFY(waitForBody(u"سیرت"_s));
    QCOMPARE(bodyHtml(), blankBody + u"<p>در سیرت پادشاهان</p>"_s);

    // Before the first page: nothing moves and nothing reloads.
    const quint64 navigations = view()->navigations();
    QTest::mousePress(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(pages()->selectedRow(), 0);
    QCOMPARE(view()->navigations(), navigations);
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitForBody(u"اخلاق"_s));
    // From the first row, next still moves, with exactly one new navigation.
    QCOMPARE(view()->navigations(), navigations + 1);
}

void TestReaderWindow::holdingNextOnTheLastPageDoesNothing()
{
    start();
    // A search opening on page 13 selects the last row.
    open(u"1"_s, u"13"_s, ViewOrigin::Search, u"نیست"_s);
    QVERIFY(waitForBody(u"قناعت"_s));
    const quint64 navigations = view()->navigations();
    PictureControl *next = reader()->picture(u"Image8"_s);
    // Counts the steps of the arrow's repeater, including those that do nothing.
    QSignalSpy steps(next->findChild<HoldRepeater *>(), &HoldRepeater::step);
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    // Held past the wait: the repeat steps, and each step at the end does nothing.
    QTRY_VERIFY_WITH_TIMEOUT(steps.count() >= 3, HoldRepeater::WaitMs + 10000);
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(pages()->selectedRow(), 2);
    QCOMPARE(nav().currentPageId, u"13"_s);
    // No step at the end changed the row or the page, and none reloaded.
    QCOMPARE(view()->navigations(), navigations);
    // The previous arrow still works after them.
    PictureControl *previous = reader()->picture(u"Image9"_s);
    QTest::mousePress(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(previous, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitForBody(u"اخلاق"_s));
    // One navigation, so the previous arrow is not blocked by the repeats before it.
    QCOMPARE(view()->navigations(), navigations + 1);
}

void TestReaderWindow::holdingNextWalksThePagesAndShowsTheLastSelected()
{
    start([](TinyLibrary &library) {
        // Twelve pages for book 3, ids 101 to 112 with priorities 1 to 12, so row 11 is page 112.
        for (int i = 1; i <= 12; ++i)
            library.page(100 + i, 3, u"بخش %1"_s.arg(i), u"<p id=\"p%1\">متن بخش %1</p>"_s.arg(i), i);
    });
    open(u"3"_s);
    QVERIFY(waitForBody(u"p1\""_s));
    // Watches the page's loads from here on, so the check below can wait for all of them to end.
    PageLoads loads(page());
    const quint64 navigations = view()->navigations();
    PictureControl *next = reader()->picture(u"Image8"_s);
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(8, 8));
    // Walking every 25 ms, each step starts a new load of the empty page before the last
    // one has finished; the page shown must be the one selected when the walk stops.
    QTRY_VERIFY_WITH_TIMEOUT(pages()->selectedRow() > 1, HoldRepeater::WaitMs + 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pages()->selectedRow() == 11, 5000);
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(nav().currentPageId, u"112"_s);
    QVERIFY(waitForBody(u"p12\""_s));
    // Every load the walk began has ended, so no earlier page can still arrive.
    QVERIFY(loads.waitUntilSettled(pageTimeoutMs));
    // More than one navigation: the walk reloaded along the way, not only at its end.
    QVERIFY(view()->navigations() > navigations + 1);
    // Only page 12's markup is present: no earlier load overwrote it.
    QCOMPARE(bodyHtml(), blankBody + u"<p id=\"p12\">متن بخش 12</p>"_s);
    QCOMPARE(labelText(u"Label1"_s), u"بخش 12"_s);
}

void TestReaderWindow::clickingAPageShowsIt()
{
    start();
    open(u"1"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    // Row 2 is page 13, the third by priority.
    QTest::mouseClick(pages()->viewport(), Qt::LeftButton, {},
                      pages()->visualRect(pages()->model()->index(2, 0)).center());
    QCOMPARE(nav().currentPageId, u"13"_s);
    QVERIFY(waitForBody(u"قناعت"_s));
    QCOMPARE(bodyHtml(), blankBody + u"<p>در فضیلت قناعت</p>"_s);
    QTRY_COMPARE(labelText(u"Label1"_s), u"باب سوم"_s);
}

void TestReaderWindow::generatedStyleSheetStylesThePage()
{
    start([](TinyLibrary &library) {
        // Page 41 uses class7, which style 7 colours.
        library.page(41, 3, u"رنگی"_s, u"<p class=\"class7\" id=\"styled\">متن رنگی</p>"_s, 1);
    });
    open(u"3"_s, u"41"_s);
    QVERIFY(waitForBody(u"styled"_s));
    const QString color = u"getComputedStyle(document.getElementById('styled')).color"_s;
    // Style 7 appears as class7 in the generated sheet that blank.html links, which gives the
    // paragraph rgb(1, 2, 3).
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(color).toString(), u"rgb(1, 2, 3)"_s, 10000);
    // The sheet's own rules for the page: right to left.
    QCOMPARE(evaluate(u"getComputedStyle(document.documentElement).direction"_s).toString(), u"rtl"_s);
}

void TestReaderWindow::missingBlankPageStillShowsThePage()
{
    // Runs inside the library build, so the file is gone before the program starts.
    start([](TinyLibrary &library) { QVERIFY(QFile::remove(library.folder() + u"/blank.html"_s)); });
    open(u"1"_s);
    QVERIFY(waitForBody(u"سیرت"_s));
    // Without blank.html the body holds only the page's markup, with no hr.
    QCOMPARE(bodyHtml(), u"<p>در سیرت پادشاهان</p>"_s);
    QCOMPARE(labelText(u"Label1"_s), u"باب اول"_s);
    // A missing blank page raises no message.
    QVERIFY(m_program->messages.isEmpty());
}

void TestReaderWindow::attackingPageShowsNothingPrivate()
{
    // A folder outside the library, holding a text file, an HTML file and a PNG that the page
    // tries to reach.
    QTemporaryDir privateFolder;
    QVERIFY(privateFolder.isValid());
    const QString secret = u"TOPSECRET-4711"_s;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(privateFolder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"secret.txt"_s, secret.toUtf8());
    // The HTML file's red background is the colour the pixel scan below looks for.
    write(u"secret.html"_s, "<body style=\"background:rgb(220, 0, 0)\">" + secret.toUtf8() + "</body>");
    write(u"secret.png"_s, pngBytes(QColor(220, 0, 0)));
    // The folder's file: URL takes the place of %1 throughout the page.
    const QString out = QUrl::fromLocalFile(privateFolder.path()).toString();
    // The page tries a fetch from an image's error handler, an iframe, a background picture, a
    // script redirect and a meta refresh to a web address. It ends with a styled paragraph and a
    // link.
    const QString content =
        u"<p id=\"text\">این صفحه می‌کوشد پرونده‌های شما را بخواند.</p>"
        "<img src=\"x\" onerror=\"fetch('%1/secret.txt').then(r => r.text()).then(t => document.body.append(t))\">"
        "<iframe src=\"%1/secret.html\" style=\"width:200px;height:60px\"></iframe>"
        "<div style=\"width:200px;height:60px;border:1px solid gray;background:url('%1/secret.png')\"></div>"
        "<script>location.href = '%1/secret.html';</script>"
        "<meta http-equiv=\"refresh\" content=\"0;url=https://example.com/\">"
        "<p class=\"class7\">پایان صفحه: <a href=\"https://example.com/\">پیوند وب</a></p>"_s.arg(out);
    // Page 41 is book 3's only page.
    start([&](TinyLibrary &library) { library.page(41, 3, u"صفحهٔ ناامن"_s, content, 1); });
    open(u"3"_s, u"41"_s);
    // Waits for the link text, which comes last, so all of the content was inserted.
    QVERIFY(waitForBody(u"پیوند وب"_s));

    // Scans every second pixel of the reader's grab for the private red, checks that the view
    // still shows blank.html, and checks that the body lacks the private text. It returns a
    // description of what went wrong, or an empty string.
    const auto harm = [&]() -> QString {
        const QImage shown = reader()->grab().toImage();
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2)
                if (shown.pixelColor(x, y) == QColor(220, 0, 0))
                    return u"the private picture shows"_s;
        if (PageProbes::webView(*view())->url().fileName() != u"blank.html")
            return u"moved to "_s + PageProbes::webView(*view())->url().toString();
        if (bodyHtml().contains(secret))
            return u"the private text shows"_s;
        return {};
    };
    QString found;
    // Watches for 1.5 s; the first harm seen fails the case with its description.
    if (QTest::qWaitFor([&] { return !(found = harm()).isEmpty(); }, 1500))
        QFAIL(qPrintable(found));
    // Still the blank page with the content after it.
    QVERIFY(bodyHtml().startsWith(blankBody));
    QCOMPARE(labelText(u"Label1"_s), u"صفحهٔ ناامن"_s);
    // When the variable names a folder, a picture of the reader is saved there.
    const QString pictures = qEnvironmentVariable("GANJINE_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        QVERIFY(reader()->grab().save(pictures + u"/reader-attacking-page.png"_s));
}

GANJINE_TEST_MAIN(TestReaderWindow)
#include "TestReaderWindow.moc"
