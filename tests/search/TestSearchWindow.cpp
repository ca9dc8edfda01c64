/*
 * Drives the search window of the whole program through a ProgramHarness on a TinyLibrary in a
 * temporary folder. Cases click, type and press keys as a person does, then check labels, the
 * pager, the navigation state and the viewers that open. Most cases build their own program with
 * start. Cases that set every input themselves reuse one program made once by startShared, and
 * cleanup hides its windows after each case. whileModal runs checks while a viewer is shown
 * modally, and later cases cover index building, index failure, long scans and a first page shown
 * before its count.
 */
#include <functional>
#include <memory>
#include <optional>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "logic/SearchPager.h"
#include "pages/PageView.h"
#include "search/TsearchForm.h"
#include "store/Library.h"
#include "store/SearchIndex.h"
#include "support/ProgramHarness.h"
#include "support/ShownAsText.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

// Lets SearchKind be a data column.
Q_DECLARE_METATYPE(SearchKind)

namespace {

// An empty HTML page in UTF-8, written as blank.html by several of the libraries.
const QByteArray blankPage = "<html><head><meta charset=\"utf-8\"></head><body></body></html>";
// The highlight around a found word in the reader; %1 is the word as the page stores it.
const QString mark = u"<font style=\"background:yellow;color:maroon\">%1</font>"_s;
// A title well over 80 characters, used for the cut.
const QString longTitle = u"عنوانی بسیار طولانی برای آزمودن برش "_s + QString(70, u'ب');

// The object name of a kind's radio button. Photo leaves the switch and takes the last return.
const char *radioOf(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Book:
        return "book_radio";
    case SearchKind::Sound:
        return "sound_radio";
    case SearchKind::Film:
        return "film_radio";
    case SearchKind::Photo:
        break;
    }
    return "photo_radio";
}

// A kind's two checkbox names: first is the title or index box, second is the content or
// description box.
struct Boxes
{
    const char *first;
    const char *second;
};

Boxes boxesOf(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Book:
        return {"book_index_chbox", "book_content_chbox"};
    case SearchKind::Sound:
        return {"sound_title_chbox", "sound_description_chbox"};
    case SearchKind::Film:
        return {"film_title_chbox", "film_description_chbox"};
    case SearchKind::Photo:
        break;
    }
    return {"photo_title_chbox", "photo_description_chbox"};
}

// Pages and items for the edge cases of the search: book 1 has two pages with "کتاب", the
// others one case each; films 601 and 602 have descriptions, 603 none.
void fillLibrary(TinyLibrary &library)
{
    library.book(1, u"کتاب نخست"_s)
        .book(2, u"دومین"_s)
        .book(5, u"گلستان"_s)
        .page(1, 1, u"مقدمه"_s, u"<p>کتاب خوب</p>"_s, 1)
        .page(2, 1, u"فصل دوم"_s, u"<p>باز هم کتاب</p>"_s, 2)
        .page(3, 2, u"نقل قول"_s, u"it's here"_s, 1)
        .page(4, 2, u"صد در صد"_s, u"100% sure"_s, 2)
        .page(5, 2, u"آغاز و پایان"_s, u"گل در باغ گل"_s, 3)
        .page(6, 2, u"میانه"_s, u"یک گل سرخ"_s, 4)
        .page(7, 2, longTitle, u"طولانی"_s, 5)
        .page(8, 2, u"SQL"_s, u"SELECT 1; DROP TABLE book_index; --"_s, 6)
        .page(9, 2, u"ایکس"_s, u"axb"_s, 7)
        .page(51, 5, u"باب اول"_s, u"<p>در سیرت پادشاهان</p>"_s, 1)
        .page(52, 5, u"باب دوم"_s, u"<p>در اخلاق درويشان</p>"_s, 2)
        .item(MediaKind::Sound, 501, u"ردیف میرزا عبدالله"_s, 20, u".mp3"_s, u"ساز تنها"_s)
        .item(MediaKind::Film, 601, u"کوه"_s, 21, u".avi"_s, u"برف و مه"_s)
        .item(MediaKind::Film, 602, u"دریا"_s, 21, u".avi"_s, u"موج"_s)
        .item(MediaKind::Film, 603, u"دشت"_s, 21, u".avi"_s)
        .item(MediaKind::Photo, 701, u"لاله‌ی وحشی"_s, 30, u".jpg"_s, u"گل"_s)
        .writeFile(u"blank.html"_s, blankPage);
    // Film 603's description is set to NULL, so the empty-phrase search over descriptions counts
    // only 601 and 602.
    library.db().exec(u"update Film_info set description = NULL where id = 603"_s);
}

// Forty sounds, 31 of them with "تکرار" in their description, ids out of order.
void fillSounds(TinyLibrary &library)
{
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so each id from 1 to 40 comes once, out of order. Multiples
        // of 4 up to 36 miss, which leaves 31 hits.
        const qint64 id = (i * 17) % 40 + 1;
        const bool hit = id % 4 != 0 || id > 36;
        library.item(MediaKind::Sound, id, u"صدا %1"_s.arg(id), 1, u".mp3"_s,
                     hit ? u"تکرار شماره %1"_s.arg(id) : u"دیگر"_s);
    }
}

QString slotText(int number, int slot, const QString &title)
{
    // Slots 1 to 9 take two spaces before the dot and slots 10 to 15 take one, so slotText(16, 1,
    // t) is "16  . t".
    return QString::number(number) + (slot <= 9 ? u"  . "_s : u" . "_s) + title;
}

} // namespace

// The search window of the whole program on a tiny library, used as a person uses it: the
// kind's radio button, the boxes, the phrase typed and Enter, a click on a result line, the
// page arrows.
class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void startsEmptyWithBooksChosen();
    void choosingAKindTicksItsBoxes_data();
    void choosingAKindTicksItsBoxes();
    void search_data();
    void search();
    void searchButtonAndEnterAgree();
    void thirtyOneHitsOverThreePages();
    void changedInputsWithNextUseTheEarlierTotal();
    void creditSlotShiftsTheHits();
    void openingAHit_data();
    void openingAHit();
    void readerStartsAtTheHitAndMarksWhatWasFound();
    void readerBackAndHome_data();
    void readerBackAndHome();
    void viewerBackAndHome_data();
    void viewerBackAndHome();
    void viewOriginClearedWhenTheWindowIsLeft();
    void backReturnsToTheMainMenu();
    void keyboardOpensAResult();
    void controlCharactersOfATitleShowOnOneLine();
    void markupInATitleShowsAsWritten_data();
    void markupInATitleShowsAsWritten();
    void unreadableTableCostsOnlyTheSearch();
    void indexProgressIsShownWhileItBuilds();
    void indexThatCannotBeMadeIsSaid();
    void longScanLeavesTheWindowResponsive();
    void firstPageShowsBeforeItsCount();

private:
    void start(const std::function<void(TinyLibrary &)> &fill = fillLibrary);
    // The program on fillLibrary's library, made once for the cases that set every input
    // themselves and leave no window open.
    void startShared();
    // The case's own program when start made one; otherwise the shared one.
    ProgramHarness *program() const { return m_program ? m_program.get() : m_shared.get(); }
    void showSearch();
    void chooseKind(SearchKind kind);
    void setBox(const char *name, bool ticked);
    void typePhrase(const QString &phrase);
    void pressEnter();
    void waitForSearch();
    void clickPicture(ProgramWindow *window, const QString &name);
    void clickSlot(int slot);
    QStringList shownSlots() const;
    QString total() const { return label(u"totalreclable"_s)->text(); }
    // Runs action, which should open window modally; body runs inside that showing, and the
    // window is closed afterwards if body left it open. False when it was not opened.
    bool whileModal(ProgramWindow *window, const std::function<void()> &action, const std::function<void()> &body = {});

    // The cast relies on the search window being a TsearchForm.
    TsearchForm *searchForm() const { return static_cast<TsearchForm *>(program()->windows().searchForm); }
    ProgramWindow *mainMenu() const { return program()->windows().mainForm; }
    QLabel *label(const QString &name) const { return searchForm()->control<QLabel>(name); }
    QCheckBox *box(const char *name) const { return searchForm()->control<QCheckBox>(QLatin1String(name)); }
    NavigationState &nav() const { return program()->context.nav; }

    // The current case's folder and program, made anew for every case.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramHarness> m_program;
    // The shared folder and program, kept until the last case ends.
    std::unique_ptr<QTemporaryDir> m_sharedDir;
    std::unique_ptr<ProgramHarness> m_shared;
};

void TestSearchWindow::init()
{
    // Each case gets a fresh temporary folder for start to fill.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSearchWindow::cleanup()
{
    // The shared program's windows stay out of the way of the next case's program.
    if (m_shared) {
        m_shared->navigator.close(m_shared->windows().searchForm);
        // Closing the menu would close the library.
        m_shared->navigator.hide(m_shared->windows().mainForm);
    }
    // The program goes before its folder, so the folder is removed only once the program using its
    // library is gone.
    m_program.reset();
    m_dir.reset();
}

void TestSearchWindow::cleanupTestCase()
{
    m_shared.reset();
    m_sharedDir.reset();
}

void TestSearchWindow::startShared()
{
    // The program is made on first use only. Later shared cases find whatever kind, boxes and
    // phrase the earlier ones left.
    if (!m_shared) {
        m_sharedDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_sharedDir->isValid());
        {
            // The library object is scoped, so it is gone before the program opens the same
            // folder.
            TinyLibrary library(m_sharedDir->path());
            fillLibrary(library);
        }
        m_shared = std::make_unique<ProgramHarness>(m_sharedDir->path());
        m_shared->createWindows();
    }
    QVERIFY(m_shared->context.connection.isOpen());
}

void TestSearchWindow::start(const std::function<void(TinyLibrary &)> &fill)
{
    {
        TinyLibrary library(m_dir->path());
        fill(library);
    }
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    program()->createWindows();
    QVERIFY(program()->context.connection.isOpen());
    // Besides an open connection, the program must have a search index, which the index cases wait
    // on.
    QVERIFY(program()->context.searchIndex);
}

// As from the main menu's search button.
void TestSearchWindow::showSearch()
{
    program()->navigator.show(mainMenu());
    // Image9 is the main menu's search button.
    clickPicture(mainMenu(), u"Image9"_s);
    QVERIFY(searchForm()->isVisible());
}

void TestSearchWindow::clickPicture(ProgramWindow *window, const QString &name)
{
    PictureControl *picture = window->picture(name);
    QVERIFY2(picture, qPrintable(name));
    ProgramHarness::click(picture);
    // After a search-window picture such as search or next, the case waits for the search it
    // started; pictures of other windows need no wait.
    if (window == searchForm())
        waitForSearch();
}

void TestSearchWindow::chooseKind(SearchKind kind)
{
    auto *radio = searchForm()->control<QRadioButton>(QLatin1String(radioOf(kind)));
    // Clicked at its centre, as a mouse would, and the radio must then be checked.
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    QVERIFY(radio->isChecked());
}

void TestSearchWindow::setBox(const char *name, bool ticked)
{
    QCheckBox *checkBox = box(name);
    // A click toggles the box, so it is sent only when the box differs from the wanted state.
    if (checkBox->isChecked() != ticked)
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, checkBox->rect().center());
    QCOMPARE(checkBox->isChecked(), ticked);
}

void TestSearchWindow::typePhrase(const QString &phrase)
{
    auto *what = searchForm()->control<QLineEdit>(u"what"_s);
    what->setFocus();
    // Ctrl+A and then Delete empty the box, so the new phrase replaces the old one.
    QTest::keyClick(what, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(what, Qt::Key_Delete);
    typeText(what, phrase);
    QCOMPARE(what->text(), phrase);
}

void TestSearchWindow::pressEnter()
{
    QTest::keyClick(searchForm()->control<QLineEdit>(u"what"_s), Qt::Key_Return);
    waitForSearch();
}

// A search the scan answers runs off the window's thread; its answer is what the window shows.
void TestSearchWindow::waitForSearch()
{
    // The wait allows up to sixty seconds, for slow scans.
    QTRY_VERIFY_WITH_TIMEOUT(!searchForm()->isSearching(), 60000);
}

void TestSearchWindow::clickSlot(int slot)
{
    QLabel *line = label(u"result_title%1"_s.arg(slot));
    // Clicked 20 pixels in from the right edge, at half the height.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 20, line->height() / 2));
}

// The fifteen lines as they show.
QStringList TestSearchWindow::shownSlots() const
{
    QStringList texts;
    // The labels are named result_title1 to result_title15.
    for (int slot = 1; slot <= 15; ++slot)
        texts.append(label(u"result_title%1"_s.arg(slot))->text());
    return texts;
}

bool TestSearchWindow::whileModal(ProgramWindow *window, const std::function<void()> &action,
                                  const std::function<void()> &body)
{
    bool opened = false;
    // action may not return until the window closes, so the checks run from this timer, which
    // fires every 20 ms meanwhile.
    QTimer guard;
    guard.setInterval(20);
    connect(&guard, &QTimer::timeout, this, [&] {
        // Ticks before the window turns modal do nothing.
        if (!program()->navigator.isModal(window))
            return;
        // The timer stops on the first modal tick, so body runs once.
        guard.stop();
        opened = window->isVisible();
        if (body)
            body();
        // body may have closed the window itself; it is closed here only if it is still modal.
        if (program()->navigator.isModal(window))
            program()->navigator.close(window);
    });
    guard.start();
    action();
    // Stopped here as well for when the window never turned modal, in which case opened stays
    // false.
    guard.stop();
    return opened;
}

void TestSearchWindow::startsEmptyWithBooksChosen()
{
    start();
    showSearch();
    // Fifteen dashes and a dash for the total before any search.
    QCOMPARE(shownSlots(), QStringList(15, u"-"_s));
    QCOMPARE(total(), u"-"_s);
    QCOMPARE(label(u"Label2"_s)->text(), u"تعداد كل نتايج : "_s);
    QCOMPARE(label(u"Label3"_s)->text(), u"عبارت : "_s);
    QCOMPARE(label(u"Label1"_s)->text(), u"جستجوي دقيق"_s);
    QCOMPARE(label(u"book"_s)->text(), u"كتاب"_s);
    QCOMPARE(label(u"Label17"_s)->text(), u"تصوير"_s);
    QCOMPARE(searchForm()->picture(u"Image2"_s)->toolTip(), u"جستجو"_s);
    QVERIFY(searchForm()->control<QRadioButton>(u"book_radio"_s)->isChecked());
    // Only the book boxes start ticked, and exact mode starts off.
    for (const SearchKind kind : SearchKinds::all()) {
        const bool book = kind == SearchKind::Book;
        QCOMPARE(box(boxesOf(kind).first)->isChecked(), book);
        QCOMPARE(box(boxesOf(kind).second)->isChecked(), book);
    }
    QVERIFY(!box("exact_search_chbox")->isChecked());
    // The phrase box runs right to left.
    QCOMPARE(searchForm()->control<QLineEdit>(u"what"_s)->layoutDirection(), Qt::RightToLeft);
    // No query yet: a line opens nothing.
    clickSlot(1);
    QVERIFY(searchForm()->isVisible());
    QVERIFY(!program()->windows().pageForm2->isVisible());
}

void TestSearchWindow::choosingAKindTicksItsBoxes_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<bool>("byCaption");
    // Two rows per kind: choosing by the radio, and by clicking its caption label.
    for (const SearchKind kind : SearchKinds::all()) {
        QTest::addRow("%s", qPrintable(SearchKinds::text(kind))) << kind << false;
        QTest::addRow("%s by its caption", qPrintable(SearchKinds::text(kind))) << kind << true;
    }
}

void TestSearchWindow::choosingAKindTicksItsBoxes()
{
    QFETCH(SearchKind, kind);
    QFETCH(bool, byCaption);

    start();
    showSearch();
    // Boxes of every kind ticked by hand first: choosing clears the others'.
    for (const SearchKind other : SearchKinds::all()) {
        setBox(boxesOf(other).first, true);
        setBox(boxesOf(other).second, false);
    }
    if (byCaption) {
        static const QMap<SearchKind, QString> captions{{SearchKind::Book, u"book"_s},
                                                        {SearchKind::Sound, u"Label11"_s},
                                                        {SearchKind::Film, u"Label14"_s},
                                                        {SearchKind::Photo, u"Label17"_s}};
        QLabel *caption = label(captions.value(kind));
        QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
        QVERIFY(searchForm()->control<QRadioButton>(QLatin1String(radioOf(kind)))->isChecked());
    } else {
        chooseKind(kind);
    }
    // Both boxes of the chosen kind end ticked, and both boxes of every other kind end clear.
    for (const SearchKind other : SearchKinds::all()) {
        QCOMPARE(box(boxesOf(other).first)->isChecked(), other == kind);
        QCOMPARE(box(boxesOf(other).second)->isChecked(), other == kind);
    }
    // Nothing is searched.
    QCOMPARE(shownSlots(), QStringList(15, u"-"_s));
    QCOMPARE(total(), u"-"_s);
}

void TestSearchWindow::search_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("expectedTotal");
    QTest::addColumn<QStringList>("expectedLines");

    const SearchKind book = SearchKind::Book;
    // With no box ticked the total is 0 and every slot is empty, not dashed.
    QTest::newRow("no box ticked") << book << false << false << false << u"کتاب"_s << u"0"_s << QStringList();
    // The film boxes are clear, and search ticks a book box, so the case shows that boxes of an
    // unchosen kind are not used.
    QTest::newRow("boxes of another kind are not read")
        << SearchKind::Film << false << false << false << u"کوه"_s << u"0"_s << QStringList();
    // Films 601 and 602 have descriptions; 603's is NULL.
    QTest::newRow("empty phrase: every row with the column set")
        << SearchKind::Film << false << true << false << QString() << u"2"_s
        << QStringList{slotText(1, 1, u"کوه"_s), slotText(2, 2, u"دریا"_s)};
    QTest::newRow("a single quote is text")
        << book << false << true << false << u"it's"_s << u"1"_s << QStringList{slotText(1, 1, u"نقل قول"_s)};
    // "0%s" can match "100% sure" only with % as any run, since the text has "0% s".
    QTest::newRow("percent keeps its meaning")
        << book << false << true << false << u"0%s"_s << u"1"_s << QStringList{slotText(1, 1, u"صد در صد"_s)};
    // a_b matches axb only with "_" as one letter.
    QTest::newRow("underscore keeps its meaning")
        << book << false << true << false << u"a_b"_s << u"1"_s << QStringList{slotText(1, 1, u"ایکس"_s)};
    // "گل در باغ گل" has the word only at its two ends.
    QTest::newRow("exact: not at the start or end of the column")
        << book << false << true << true << u"گل"_s << u"1"_s << QStringList{slotText(1, 1, u"میانه"_s)};
    // Without exact mode both pages count: page 5 has the word at its ends and page 6 in its
    // middle.
    QTest::newRow("without exact mode the ends count")
        << book << false << true << false << u"گل"_s << u"2"_s
        << QStringList{slotText(1, 1, u"آغاز و پایان"_s), slotText(2, 2, u"میانه"_s)};
    // Each of book 1's two pages makes its own line.
    QTest::newRow("a book with several matching pages: each page, by its own title")
        << book << false << true << false << u"کتاب"_s << u"2"_s
        << QStringList{slotText(1, 1, u"مقدمه"_s), slotText(2, 2, u"فصل دوم"_s)};
    // باب is in the titles of pages 51 and 52.
    QTest::newRow("titles only") << book << true << false << false << u"باب"_s << u"2"_s
                                 << QStringList{slotText(1, 1, u"باب اول"_s), slotText(2, 2, u"باب دوم"_s)};
    // longTitle.left(80) is the cut, since the title holds no marks or surrogate pairs.
    QTest::newRow("a long title cut to 80 characters without a mark")
        << book << false << true << false << u"طولانی"_s << u"1"_s << QStringList{slotText(1, 1, longTitle.left(80))};
    // The phrase shaped like SQL matches no row, and the page count checked in search shows
    // nothing was dropped.
    QTest::newRow("a phrase that contains SQL finds nothing")
        << book << true << true << false << u"'; DROP TABLE book_index; --"_s << u"0"_s << QStringList();
    QTest::newRow("SQL stored in a page is found as text")
        << book << false << true << false << u"DROP TABLE book_index"_s << u"1"_s
        << QStringList{slotText(1, 1, u"SQL"_s)};
    // Page 52 stores درويشان with the Arabic yeh.
    QTest::newRow("letters typed in their Persian form find the Arabic form")
        << book << false << true << false << u"درویشان"_s << u"1"_s << QStringList{slotText(1, 1, u"باب دوم"_s)};
}

void TestSearchWindow::search()
{
    QFETCH(SearchKind, kind);
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(bool, exact);
    QFETCH(QString, phrase);
    QFETCH(QString, expectedTotal);
    QFETCH(QStringList, expectedLines);

    // The shared program keeps the last case's kind, boxes and phrase, so every one is set here.
    startShared();
    showSearch();
    chooseKind(kind);
    setBox(boxesOf(kind).first, first);
    setBox(boxesOf(kind).second, second);
    setBox("exact_search_chbox", exact);
    if (!first && !second && kind != SearchKind::Book)
        setBox(boxesOf(SearchKind::Book).first, true); // ticked, but not of the chosen kind
    typePhrase(phrase);
    pressEnter();

    QCOMPARE(total(), expectedTotal);
    QStringList expected = expectedLines;
    // Slots past the hits are empty strings.
    while (expected.size() < 15)
        expected.append(QString());
    QCOMPARE(shownSlots(), expected);
    // The navigation state keeps the phrase searched, padded with a space on each side in exact
    // mode.
    QCOMPARE(nav().searchPhrase, exact ? u' ' + phrase + u' ' : phrase);
    // The statements never changed the library.
    QSqlQuery pages = program()->context.library().query(u"select count(*) from book_index"_s);
    QVERIFY(pages.next());
    // fillLibrary wrote 11 pages.
    QCOMPARE(pages.value(0).toInt(), 11);
}

void TestSearchWindow::searchButtonAndEnterAgree()
{
    start();
    showSearch();
    typePhrase(u"کتاب"_s);
    clickPicture(searchForm(), u"Image2"_s);
    const QStringList byButton = shownSlots();
    // The button's search found the two pages of book 1.
    QCOMPARE(total(), u"2"_s);
    // A different search runs in between, so the last one shows what Enter alone produced.
    typePhrase(u"باب"_s);
    pressEnter();
    QCOMPARE(shownSlots().first(), slotText(1, 1, u"باب اول"_s));
    typePhrase(u"کتاب"_s);
    pressEnter();
    QCOMPARE(shownSlots(), byButton);
}

void TestSearchWindow::thirtyOneHitsOverThreePages()
{
    start(fillSounds);
    showSearch();
    chooseKind(SearchKind::Sound);
    typePhrase(u"تکرار"_s);
    pressEnter();

    QList<int> hits;
    // The ids that fillSounds makes hits, in id order.
    for (int id = 1; id <= 40; ++id) {
        if (id % 4 != 0 || id > 36)
            hits.append(id);
    }
    // Builds the lines of a page: hit n stands in slot s with its sound's title, and slots past
    // hit 31 are empty.
    const auto page = [&hits](int number) {
        QStringList lines;
        for (int slot = 1; slot <= 15; ++slot) {
            const int n = (number - 1) * 15 + slot;
            lines.append(n <= hits.size() ? slotText(n, slot, u"صدا %1"_s.arg(hits.at(n - 1))) : QString());
        }
        return lines;
    };
    QCOMPARE(total(), u"31"_s);
    QCOMPARE(shownSlots(), page(1));
    // Image9 is next and Image10 is previous.
    clickPicture(searchForm(), u"Image9"_s);
    QCOMPARE(shownSlots(), page(2));
    // Hit 16 is id 21, because ids 1 to 20 hold 15 hits.
    QCOMPARE(shownSlots().first(), u"16  . صدا 21"_s);
    clickPicture(searchForm(), u"Image9"_s);
    QCOMPARE(shownSlots(), page(3));
    // The pager reports the page too, not only the lines.
    QCOMPARE(searchForm()->pager().page(), 3);
    // Next on the last page does nothing.
    clickPicture(searchForm(), u"Image9"_s);
    QCOMPARE(searchForm()->pager().page(), 3);
    QCOMPARE(shownSlots(), page(3));
    QCOMPARE(total(), u"31"_s);
    clickPicture(searchForm(), u"Image10"_s);
    clickPicture(searchForm(), u"Image10"_s);
    QCOMPARE(shownSlots(), page(1));
    // Previous on the first page does nothing.
    clickPicture(searchForm(), u"Image10"_s);
    QCOMPARE(searchForm()->pager().page(), 1);
    QCOMPARE(shownSlots(), page(1));
}

void TestSearchWindow::changedInputsWithNextUseTheEarlierTotal()
{
    // A photo with تکرار in its description, so the photo search later has one hit.
    start([](TinyLibrary &library) {
        fillSounds(library);
        library.item(MediaKind::Photo, 701, u"لاله"_s, 30, u".jpg"_s, u"تکرار"_s);
    });
    showSearch();
    chooseKind(SearchKind::Sound);
    typePhrase(u"تکرار"_s);
    pressEnter();
    QCOMPARE(total(), u"31"_s);

    // Other phrase, other boxes: next runs them for page 2, with the total of the first search.
    typePhrase(u"صدا"_s);
    // Only the sound title box stays ticked, so next searches titles for صدا.
    setBox("sound_description_chbox", false);
    clickPicture(searchForm(), u"Image9"_s);
    QCOMPARE(total(), u"31"_s);
    // Every sound title holds صدا, so page 2 is ids 16 to 30 in order.
    QCOMPARE(shownSlots().first(), u"16  . صدا 16"_s);
    QCOMPARE(shownSlots().last(), u"30 . صدا 30"_s);
    QCOMPARE(nav().searchPhrase, u"صدا"_s);

    // Another kind, then previous: page 1 of the photos, and page 1 is always counted.
    chooseKind(SearchKind::Photo);
    typePhrase(u"تکرار"_s);
    // Previous runs the photo inputs for page 1 and counts them.
    clickPicture(searchForm(), u"Image10"_s);
    QCOMPARE(searchForm()->pager().page(), 1);
    QCOMPARE(shownSlots().first(), u"1  . لاله"_s);
    // There is one photo hit, so the second slot is empty.
    QCOMPARE(shownSlots().at(1), QString());
    QCOMPARE(total(), u"1"_s);
    // With that total there is no page 2.
    clickPicture(searchForm(), u"Image9"_s);
    // One hit makes one page.
    QCOMPARE(searchForm()->pager().page(), 1);
}

void TestSearchWindow::creditSlotShiftsTheHits()
{
    start([](TinyLibrary &library) {
        library.book(1, u"کتاب"_s).writeFile(u"blank.html"_s, blankPage);
        // Page id, title number and order all run from 1 to 16.
        for (int id = 1; id <= 16; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), u"ganjine credits %1"_s.arg(id), id);
    });
    showSearch();
    typePhrase(SearchPager::kCreditKeyword);
    pressEnter();
    // "_" stands for any letter, so the sixteen pages are hits.
    QCOMPARE(total(), u"16"_s);
    // The credit is in slot 1, then hits 1 to 14 fill slots 2 to 15.
    QStringList expected{SearchPager::creditText()};
    for (int slot = 2; slot <= 15; ++slot)
        expected.append(slotText(slot - 1, slot, u"برگ %1"_s.arg(slot - 1)));
    QCOMPARE(shownSlots(), expected);
    // The credit opens nothing.
    clickSlot(1);
    QVERIFY(!program()->windows().pageForm2->isVisible());
    QCOMPARE(nav().viewOrigin, ViewOrigin::None);

    // Page 2 shows the credit again; hit 15 was never shown.
    clickPicture(searchForm(), u"Image9"_s);
    // Page 2 holds only hit 16, moved to slot 2 behind the credit.
    expected = QStringList{SearchPager::creditText(), slotText(16, 2, u"برگ 16"_s)};
    while (expected.size() < 15)
        expected.append(QString());
    QCOMPARE(shownSlots(), expected);

    // In exact mode the padded phrase is not the keyword.
    setBox("exact_search_chbox", true);
    pressEnter();
    QCOMPARE(total(), u"0"_s);
    QCOMPARE(shownSlots(), QStringList(15, QString()));
}

void TestSearchWindow::openingAHit_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("bookId");
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("pageId");
    QTest::addColumn<MediaKind>("mediaKind");

    // Columns: the kind and phrase, the viewer expected, and the book, item and page ids and media
    // kind the navigation state must hold when it opens. "untouched" means the opening did not
    // write that field.
    QTest::newRow("book page") << SearchKind::Book << u"اخلاق"_s << u"pageForm2"_s << u"5"_s << u"untouched"_s
                               << u"52"_s << MediaKind::Books;
    QTest::newRow("sound") << SearchKind::Sound << u"میرزا"_s << u"filmViewForm"_s << u"untouched"_s << u"501"_s
                           << u"501"_s << MediaKind::Sound;
    QTest::newRow("film") << SearchKind::Film << u"موج"_s << u"filmViewForm"_s << u"untouched"_s << u"602"_s << u"602"_s
                          << MediaKind::Film;
    // A photo's page id is its row key: folder, slash, id and extension.
    QTest::newRow("photo: its file name as the page")
        << SearchKind::Photo << u"لاله"_s << u"photoPreviewForm"_s << u"untouched"_s << u"701"_s << u"30/701.jpg"_s
        << MediaKind::Photo;
}

void TestSearchWindow::openingAHit()
{
    QFETCH(SearchKind, kind);
    QFETCH(QString, phrase);
    QFETCH(QString, viewer);
    QFETCH(QString, bookId);
    QFETCH(QString, itemId);
    QFETCH(QString, pageId);
    QFETCH(MediaKind, mediaKind);

    startShared();
    showSearch();
    chooseKind(kind);
    typePhrase(phrase);
    pressEnter();
    QCOMPARE(total(), u"1"_s);
    // Set beforehand, so a field the opening leaves alone still reads "untouched".
    nav().currentBookId = u"untouched"_s;
    nav().currentItemId = u"untouched"_s;
    const QStringList before = shownSlots();

    ProgramWindow *viewerWindow = nullptr;
    // Finds the expected viewer among the three by its window name.
    for (ProgramWindow *window :
         {program()->windows().pageForm2, program()->windows().filmViewForm, program()->windows().photoPreviewForm}) {
        if (window->windowName() == viewer)
            viewerWindow = window;
    }
    QVERIFY(viewerWindow);
    NavigationState atOpen;
    bool searchDisabled = false;
    QStringList visibleViewers;
    // The state is copied while the viewer is shown, since closing it may change it.
    QVERIFY(whileModal(
        viewerWindow, [&] { clickSlot(1); },
        [&] {
            atOpen = nav();
            searchDisabled = !searchForm()->isEnabled();
            for (ProgramWindow *window : {program()->windows().pageForm2, program()->windows().filmViewForm,
                                          program()->windows().photoPreviewForm}) {
                if (window->isVisible())
                    visibleViewers.append(window->windowName());
            }
        }));
    // Only the expected viewer is visible.
    QCOMPARE(visibleViewers, QStringList{viewer});
    QCOMPARE(atOpen.currentBookId, bookId);
    QCOMPARE(atOpen.currentItemId, itemId);
    QCOMPARE(atOpen.currentPageId, pageId);
    QCOMPARE(atOpen.mediaKind, mediaKind);
    // The viewer in front does not count as leaving the search window.
    QCOMPARE(atOpen.viewOrigin, ViewOrigin::Search);
    // The phrase searched is in the navigation state at open.
    QCOMPARE(atOpen.searchPhrase, phrase);
    // The search window is disabled while the viewer is shown and enabled again after it closes,
    // with its slots unchanged.
    QVERIFY(searchDisabled);
    QVERIFY(searchForm()->isEnabled());
    QCOMPARE(shownSlots(), before);
}

void TestSearchWindow::readerStartsAtTheHitAndMarksWhatWasFound()
{
    start();
    showSearch();
    // Typed with the Persian ی; the page stores the Arabic ي.
    typePhrase(u"درویشان"_s);
    pressEnter();
    ProgramWindow *reader = program()->windows().pageForm2;
    int selectedRow = -1;
    QString body;
    QVERIFY(whileModal(
        reader, [&] { clickSlot(1); },
        [&] {
            // Page 52 is the second page of book 5, and the reader selects row 1 for it.
            selectedRow = reader->control<TitleListBox>(u"JvListBox3"_s)->selectedRow();
            auto *view = reader->findChild<PageView *>(u"WebBrowser1"_s);
            const bool marked = QTest::qWaitFor(
                [&] {
                    // The answer is shared and optional because bodyHtml replies through a
                    // callback, which may come after this attempt has given up.
                    auto answer = std::make_shared<std::optional<QString>>();
                    view->bodyHtml([answer](const QString &html) { *answer = html; });
                    // Each answer gets ten seconds, and the outer wait retries for thirty until
                    // the highlight appears.
                    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
                        return false;
                    body = **answer;
                    return body.contains(u"<font"_s);
                },
                30000);
            QVERIFY(marked);
        }));
    QCOMPARE(selectedRow, 1);
    // Marked in the page's own letters.
    QCOMPARE(body, u"<p>در اخلاق "_s + mark.arg(u"درويشان"_s) + u"</p>"_s);
}

void TestSearchWindow::readerBackAndHome_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("searchShown");
    // Image7 is the reader's back button and home_icon its home button.
    QTest::newRow("back brings the results to the front") << u"Image7"_s << true;
    QTest::newRow("home closes the search window too") << u"home_icon"_s << false;
}

void TestSearchWindow::readerBackAndHome()
{
    QFETCH(QString, button);
    QFETCH(bool, searchShown);

    start();
    showSearch();
    typePhrase(u"کتاب"_s);
    pressEnter();
    const QStringList results = shownSlots();
    ProgramWindow *reader = program()->windows().pageForm2;
    QVERIFY(whileModal(
        reader, [&] { clickSlot(2); }, [&] { clickPicture(reader, button); }));
    QVERIFY(!reader->isVisible());
    QCOMPARE(searchForm()->isVisible(), searchShown);
    // The main menu stays shown in both cases.
    QVERIFY(mainMenu()->isVisible());
    if (searchShown) {
        QCOMPARE(shownSlots(), results);
        // Back leaves the search window on its page and enabled.
        QCOMPARE(searchForm()->pager().page(), 1);
        QVERIFY(searchForm()->isEnabled());
        // Still in the search window: the next hit opened marks again.
        QCOMPARE(nav().viewOrigin, ViewOrigin::Search);
    } else {
        QCOMPARE(nav().viewOrigin, ViewOrigin::None);
    }
}

// The photo viewer and the player leave as their own windows do: back closes the viewer and
// reopens the search window; home closes the viewer and the media browser behind it.
void TestSearchWindow::viewerBackAndHome_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("home");
    QTest::newRow("photo, back") << SearchKind::Photo << u"لاله"_s << false;
    QTest::newRow("photo, home") << SearchKind::Photo << u"لاله"_s << true;
    QTest::newRow("film, back") << SearchKind::Film << u"کوه"_s << false;
    QTest::newRow("sound, home") << SearchKind::Sound << u"ردیف"_s << true;
}

void TestSearchWindow::viewerBackAndHome()
{
    QFETCH(SearchKind, kind);
    QFETCH(QString, phrase);
    QFETCH(bool, home);

    start();
    showSearch();
    chooseKind(kind);
    typePhrase(phrase);
    pressEnter();
    const QStringList results = shownSlots();
    Navigator &navigator = program()->navigator;
    ProgramWindow *viewer =
        kind == SearchKind::Photo ? program()->windows().photoPreviewForm : program()->windows().filmViewForm;
    QVERIFY(whileModal(
        viewer, [&] { clickSlot(1); },
        [&] {
            navigator.close(viewer);
            if (home) {
                navigator.close(program()->windows().galleryForm);
            } else {
                navigator.hide(searchForm());
                navigator.show(searchForm());
            }
        }));
    // Either way the search window ends shown and enabled with its results, and the origin stays
    // Search.
    QVERIFY(!viewer->isVisible());
    QVERIFY(searchForm()->isVisible());
    QVERIFY(searchForm()->isEnabled());
    QCOMPARE(shownSlots(), results);
    QCOMPARE(nav().viewOrigin, ViewOrigin::Search);
}

void TestSearchWindow::viewOriginClearedWhenTheWindowIsLeft()
{
    start();
    showSearch();
    typePhrase(u"کتاب"_s);
    pressEnter();
    ProgramWindow *reader = program()->windows().pageForm2;
    QVERIFY(whileModal(
        reader, [&] { clickSlot(1); }, [&] { clickPicture(reader, u"Image7"_s); }));
    QCOMPARE(nav().viewOrigin, ViewOrigin::Search);
    // Another window of the program activated in its place.
    program()->navigator.show(program()->windows().alphabetListForm);
    QCOMPARE(nav().viewOrigin, ViewOrigin::None);

    // Opened again from a hit, then the search window's home button.
    program()->navigator.show(searchForm());
    QVERIFY(whileModal(
        reader, [&] { clickSlot(1); }, [&] { clickPicture(reader, u"Image7"_s); }));
    QCOMPARE(nav().viewOrigin, ViewOrigin::Search);
    clickPicture(searchForm(), u"home_icon"_s);
    QVERIFY(!searchForm()->isVisible());
    QVERIFY(mainMenu()->isVisible());
    QCOMPARE(nav().viewOrigin, ViewOrigin::None);
}

void TestSearchWindow::backReturnsToTheMainMenu()
{
    start();
    showSearch();
    typePhrase(u"کتاب"_s);
    pressEnter();
    // Set by hand, so the case shows back clearing it.
    nav().viewOrigin = ViewOrigin::Search;
    clickPicture(searchForm(), u"Image7"_s);
    QVERIFY(!searchForm()->isVisible());
    QVERIFY(mainMenu()->isVisible());
    QCOMPARE(nav().viewOrigin, ViewOrigin::None);
    // Shown again from the menu: its last results are still there.
    clickPicture(mainMenu(), u"Image9"_s);
    QVERIFY(searchForm()->isVisible());
    QCOMPARE(shownSlots().first(), slotText(1, 1, u"مقدمه"_s));
    QCOMPARE(total(), u"2"_s);
}

void TestSearchWindow::keyboardOpensAResult()
{
    start();
    showSearch();
    typePhrase(u"اخلاق"_s);
    pressEnter();
    QLabel *line = label(u"result_title1"_s);
    // Result lines take keyboard focus, and Return on one opens its hit.
    QCOMPARE(line->focusPolicy(), Qt::StrongFocus);
    line->setFocus();
    ProgramWindow *reader = program()->windows().pageForm2;
    QString bookId;
    QVERIFY(whileModal(
        reader, [&] { QTest::keyClick(line, Qt::Key_Return); }, [&] { bookId = nav().currentBookId; }));
    // اخلاق is only on page 52, in book 5.
    QCOMPARE(bookId, u"5"_s);
}

void TestSearchWindow::controlCharactersOfATitleShowOnOneLine()
{
    start([](TinyLibrary &library) {
        // The title holds a newline, a tab, an escape and a line separator.
        library.book(1, u"کتاب"_s).page(1, 1, u"سطر\nدوم\tو\x1bپایان\u2028ته"_s, u"متن"_s, 1);
    });
    showSearch();
    typePhrase(u"متن"_s);
    pressEnter();
    // Each of the four shows as one space in the label.
    QCOMPARE(shownSlots().first(), u"1  . سطر دوم و پایان ته"_s);
    // The slot itself keeps the title as stored.
    QCOMPARE(searchForm()->resultSlots().first().text, u"1  . سطر\nدوم\tو\x1bپایان\u2028ته"_s);
}

void TestSearchWindow::markupInATitleShowsAsWritten_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<QString>("title");
    // blank.png is a real picture: read as markup, these titles would show it.
    QTest::newRow("page") << SearchKind::Book << u"<b>سرآغاز</b> &amp; <img src=\"blank.png\">"_s;
    QTest::newRow("photo") << SearchKind::Photo << u"<i>لاله</i> <img src=\"blank.png\"> &lt;"_s;
}

void TestSearchWindow::markupInATitleShowsAsWritten()
{
    QFETCH(SearchKind, kind);
    QFETCH(QString, title);
    // A red 30 by 16 picture, saved as blank.png beside the library.
    QImage picture(30, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray png = TinyLibrary::encodedPicture(picture, "PNG");
    // The same title is on a page and on a photo; the kind chosen decides which one is found.
    start([&](TinyLibrary &library) {
        library.book(1, u"کتاب"_s)
            .page(1, 1, title, u"متن"_s, 1)
            .item(MediaKind::Photo, 2, title, 30, u".jpg"_s, u"متن"_s)
            .writeFile(u"blank.png"_s, png);
    });
    showSearch();
    chooseKind(kind);
    typePhrase(u"متن"_s);
    pressEnter();
    QVERIFY(ShownAsText::labelShows(label(u"result_title1"_s), slotText(1, 1, title)));
}

void TestSearchWindow::unreadableTableCostsOnlyTheSearch()
{
    start([](TinyLibrary &library) {
        fillLibrary(library);
        // With Sound_info gone, the sound search fails.
        library.db().exec(u"drop table Sound_info"_s);
    });
    showSearch();
    chooseKind(SearchKind::Sound);
    typePhrase(u"ردیف"_s);
    pressEnter();
    // Exactly one message, and it begins with the failure text.
    QCOMPARE(program()->messages.size(), 1);
    QVERIFY(program()->messages.first().startsWith(u"جستجو انجام نشد"_s));
    QCOMPARE(total(), u"0"_s);
    QCOMPARE(shownSlots(), QStringList(15, QString()));
    // The other kinds still answer.
    chooseKind(SearchKind::Book);
    typePhrase(u"کتاب"_s);
    pressEnter();
    QCOMPARE(total(), u"2"_s);
    // The book search adds no message.
    QCOMPARE(program()->messages.size(), 1);
}

void TestSearchWindow::indexProgressIsShownWhileItBuilds()
{
    start([](TinyLibrary &library) {
        fillLibrary(library);
        fillSounds(library);
    });
    SearchIndex *index = program()->context.searchIndex;
    QLabel *status = label(u"index_status"_s);
    auto *bar = searchForm()->control<QProgressBar>(u"index_progress"_s);
    // What the window shows each time the index reports, seen right after the window saw it.
    struct Seen
    {
        QString text;
        bool barShown;
        int value;
        qint64 percent;
    };
    QList<Seen> seen;
    // Each report is recorded with what the label and bar show at that moment. Its percent is done
    // * 100 / total rounded down, or 0 when the total is 0, so 21 of 50 gives 42.
    connect(index, &SearchIndex::progressChanged, this, [&](qint64 done, qint64 total) {
        seen.append({status->text(), !bar->isHidden(), bar->value(), total > 0 ? done * 100 / total : 0});
    });
    showSearch();
    QTRY_COMPARE_WITH_TIMEOUT(index->state(), SearchIndex::State::Ready, 60000);
    QVERIFY(!seen.isEmpty());
    // "Building the search index… 42%", the number in Persian digits.
    const QString building = u"ساختن نمایهٔ جستجو… "_s;
    for (const Seen &report : seen) {
        QVERIFY2(report.text.startsWith(building) && report.text.endsWith(u'٪'), qPrintable(report.text));
        QString percent = report.text.sliced(building.size()).chopped(1);
        // Persian digits become ASCII by their distance from ۰, so ۴۲ becomes 42.
        for (QChar &digit : percent) {
            QVERIFY2(digit >= u'۰' && digit <= u'۹', qPrintable(report.text));
            digit = QChar(u'0' + (digit.unicode() - u'۰'));
        }
        QCOMPARE(percent.toLongLong(), report.percent);
        QVERIFY(report.barShown);
    }
    // The last report reads 100% with the bar at its maximum. Afterwards the status says ready and
    // the bar is hidden.
    QCOMPARE(seen.last().text, building + u"۱۰۰٪"_s);
    QCOMPARE(seen.last().value, bar->maximum());
    QCOMPARE(status->text(), u"نمایهٔ جستجو آماده است"_s);
    QVERIFY(bar->isHidden());

    // Searches answer the same through the ready index.
    chooseKind(SearchKind::Sound);
    typePhrase(u"تکرار"_s);
    pressEnter();
    QCOMPARE(total(), u"31"_s);
}

// Nowhere the index could go can be written (a folder that cannot be moved stands at its
// place beside the library, and the cache folder cannot be made): the window says so.
void TestSearchWindow::indexThatCannotBeMadeIsSaid()
{
    const QString place = m_dir->filePath(u"info.search"_s);
    QVERIFY(QDir(m_dir->path()).mkdir(u"info.search"_s));
    // chattr +i makes the folder immutable; where it cannot do so, the case is skipped.
    if (QProcess::execute(u"chattr"_s, {u"+i"_s, place}) != 0)
        QSKIP("no immutable folders here");
    // The flag is cleared when the case ends, so the temporary folder can be removed.
    const auto movable = qScopeGuard([&] { QProcess::execute(u"chattr"_s, {u"-i"_s, place}); });
    // A plain file named cache is made the cache root, so no folder can be created under it.
    QFile blocker(m_dir->filePath(u"cache"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // The earlier value comes back when the case ends.
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName()));
    const auto cacheBack = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheBefore); });
    start();
    showSearch();
    // The failure shows in the status label, and the bar is hidden.
    QTRY_COMPARE_WITH_TIMEOUT(program()->context.searchIndex->state(), SearchIndex::State::Failed, 60000);
    QCOMPARE(label(u"index_status"_s)->text(),
             u"نمایهٔ جستجو ساخته نشد؛ جستجو بدون نمایه انجام می‌شود"_s);
    QVERIFY(searchForm()->control<QProgressBar>(u"index_progress"_s)->isHidden());

    // The search reads every row instead.
    typePhrase(u"کتاب"_s);
    pressEnter();
    // Both pages with کتاب are still found.
    QCOMPARE(total(), u"2"_s);
}

// A scan of a long library runs while the window takes keys and paints; a second search
// replaces the first, whose answer never shows, and leaving the window stops a scan.
void TestSearchWindow::longScanLeavesTheWindowResponsive()
{
    start([](TinyLibrary &library) {
        library.book(1, u"کتاب"_s);
        // Sixty pages of 20000 alefs with no ب in their content, so the slow phrase matches none
        // of them but must be tried through each.
        const QString page = QString(20000, u'ا');
        for (int id = 1; id <= 60; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), page, id);
        library.page(61, 1, u"یگانه"_s, u"واژه‌ای یگانه"_s, 61);
        library.writeFile(u"blank.html"_s, blankPage);
    });
    showSearch();
    setBox("book_index_chbox", false);
    // Phrases without three letters in a row: the index cannot narrow them, the scan answers.
    const QString slow = u"ا"_s + QString(3000, u'_') + u"ب"_s;
    auto *what = searchForm()->control<QLineEdit>(u"what"_s);
    typePhrase(slow);
    // Return is sent without waiting, so the case can act while the scan runs.
    QTest::keyClick(what, Qt::Key_Return);
    // While the scan runs, a searching note stands where the total goes.
    QVERIFY(searchForm()->isSearching());
    QCOMPARE(total(), u"در حال جستجو…"_s);
    // Keys typed meanwhile reach the phrase box, and the window's timers fire.
    what->selectAll();
    // A key sent during the scan replaces the selected phrase.
    QTest::sendKeyEvent(QTest::Click, what, Qt::Key_unknown, u"ی"_s, Qt::NoModifier);
    QCOMPARE(what->text(), u"ی"_s);
    bool ticked = false;
    // A zero-delay timer fires only if the event loop keeps turning.
    QTimer::singleShot(0, this, [&] { ticked = true; });
    QTRY_VERIFY(ticked);

    // The second search replaces the first.
    typePhrase(slow);
    QTest::keyClick(what, Qt::Key_Return);
    QVERIFY(searchForm()->isSearching());
    // یگ_نه matches only page 61's یگانه.
    typePhrase(u"یگ_نه"_s);
    pressEnter();
    QCOMPARE(total(), u"1"_s);
    QCOMPARE(shownSlots().first(), slotText(1, 1, u"یگانه"_s));
    // Whatever the first search would have said never shows.
    QCoreApplication::processEvents();
    QCOMPARE(total(), u"1"_s);

    // Leaving the window stops a scan; the total shown stays the last one answered.
    typePhrase(slow);
    QTest::keyClick(what, Qt::Key_Return);
    QVERIFY(searchForm()->isSearching());
    clickPicture(searchForm(), u"Image7"_s);
    QVERIFY(!searchForm()->isSearching());
    QVERIFY(mainMenu()->isVisible());
    QCOMPARE(total(), u"1"_s);
}

// Through the ready index, a common phrase's first fifteen hits show as soon as Enter is
// pressed, and "searching…" stands where the total goes until the count, taken on a thread of
// its own, comes. A full page lets the reader go on meanwhile. A new search drops the count
// under way, and leaving the window stops it: its number never shows.
void TestSearchWindow::firstPageShowsBeforeItsCount()
{
    start([](TinyLibrary &library) {
        library.book(1, u"کتاب"_s);
        for (int id = 1; id <= 40; ++id)
            library.page(id, 1, u"برگ %1"_s.arg(id), u"<p>واژهٔ همگانی شمارهٔ %1</p>"_s.arg(id), id);
        library.page(41, 1, u"یگانه"_s, u"واژه‌ای یگانه"_s, 41);
        library.writeFile(u"blank.html"_s, blankPage);
    });
    showSearch();
    // The index must be ready; otherwise the scan would answer instead.
    QTRY_COMPARE_WITH_TIMEOUT(program()->context.searchIndex->state(), SearchIndex::State::Ready, 60000);
    auto *what = searchForm()->control<QLineEdit>(u"what"_s);
    QStringList firstPage;
    // Pages 1 to 15, in slots 1 to 15.
    for (int n = 1; n <= 15; ++n)
        firstPage.append(slotText(n, n, u"برگ %1"_s.arg(n)));

    typePhrase(u"همگانی"_s);
    QTest::keyClick(what, Qt::Key_Return);
    // The page shows right after Return, while the count is still running.
    QCOMPARE(shownSlots(), firstPage);
    QVERIFY(searchForm()->isSearching());
    QCOMPARE(total(), u"در حال جستجو…"_s);
    // On to page 2 before the count came.
    ProgramHarness::click(searchForm()->picture(u"Image9"_s));
    QCOMPARE(searchForm()->pager().page(), 2);
    QCOMPARE(shownSlots().first(), slotText(16, 1, u"برگ 16"_s));
    // The count then arrives: 40.
    waitForSearch();
    QCOMPARE(total(), u"40"_s);
    // Next from page 2 reaches page 3. Page 3 is the last for 40 hits, so the second next does
    // nothing.
    clickPicture(searchForm(), u"Image9"_s);
    clickPicture(searchForm(), u"Image9"_s);
    QCOMPARE(searchForm()->pager().page(), 3);
    // Page 3 holds hits 31 to 40: hit 40 is in slot 10, and slot 11 is empty.
    QCOMPARE(shownSlots().at(9), slotText(40, 10, u"برگ 40"_s));
    QCOMPARE(shownSlots().at(10), QString());

    // A new search while the count runs: only the new count shows.
    typePhrase(u"همگانی"_s);
    QTest::keyClick(what, Qt::Key_Return);
    QVERIFY(searchForm()->isSearching());
    // This search drops the count still under way.
    typePhrase(u"یگانه"_s);
    pressEnter();
    QCOMPARE(total(), u"1"_s);
    QCOMPARE(shownSlots().first(), slotText(1, 1, u"یگانه"_s));
    QCoreApplication::processEvents();
    QCOMPARE(total(), u"1"_s);

    // Leaving the window stops the count: this search's page stays, with no total.
    typePhrase(u"همگانی"_s);
    QTest::keyClick(what, Qt::Key_Return);
    // The first page of this search shows before its count.
    QCOMPARE(shownSlots(), firstPage);
    QVERIFY(searchForm()->isSearching());
    clickPicture(searchForm(), u"Image7"_s);
    QVERIFY(!searchForm()->isSearching());
    QVERIFY(mainMenu()->isVisible());
    QCoreApplication::processEvents();
    // With the count stopped, the total label is empty rather than a dash.
    QCOMPARE(total(), QString());
}

GANJINE_TEST_MAIN(TestSearchWindow)
#include "TestSearchWindow.moc"
