/*
 * Tests the contracts that ProgramContext hands to windows so they can act on each other. One test
 * takes a SubjectBrowser by TreeCaller, changes the library files behind it, makes it reread its
 * tree and show a subject. The other takes the ItemStepper in context.mediaItems and steps through
 * the gallery's item list. Each test starts the program with a TinyLibrary, sets
 * context.nav.mediaKind and shows the window through the navigator before acting on it.
 */
#include <QTest>

#include "store/MediaKind.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/ItemStepper.h"
#include "widgets/ProgramWindow.h"
#include "widgets/SubjectBrowser.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

// Lets TreeCaller and MediaKind be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(TreeCaller)
Q_DECLARE_METATYPE(MediaKind)

// What windows ask of each other, through the contracts start-up hands out, on the real windows.
class TestWindowContracts : public ProgramTest
{
    Q_OBJECT
private slots:
    void subjectBrowserReadsTheChangedTree_data();
    void subjectBrowserReadsTheChangedTree();
    void itemStepperMovesTheMediaBrowsersSelection_data();
    void itemStepperMovesTheMediaBrowsersSelection();

private:
    // Looks up a named TitleListBox on a window.
    TitleListBox *list(ProgramWindow *window, const QString &name) const { return window->control<TitleListBox>(name); }
};

// newRow is the index of the newly added subject in subjectsAfter: 1 for the book subject and 0
// for the photo subject, and entriesOfTheNewSubject holds that subject's one entry.
void TestWindowContracts::subjectBrowserReadsTheChangedTree_data()
{
    QTest::addColumn<TreeCaller>("caller");
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QStringList>("subjectsAfter");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<QStringList>("entriesOfTheNewSubject");

    QTest::newRow("book browser") << TreeCaller::BookBrowser << MediaKind::Books << QStringList{u"ادبیات"_s, u"عرفان"_s}
                                  << 1 << QStringList{u"بوستان"_s};
    QTest::newRow("media browser") << TreeCaller::MediaBrowser << MediaKind::Photo << QStringList{u"شهر"_s, u"طبیعت"_s}
                                   << 0 << QStringList{u"میدان نقش جهان"_s};
}

// The tree editor changes the subject table behind the browser that opened it, then asks that
// browser to read it again and to show the selected subject.
void TestWindowContracts::subjectBrowserReadsTheChangedTree()
{
    QFETCH(TreeCaller, caller);
    QFETCH(MediaKind, kind);
    QFETCH(QStringList, subjectsAfter);
    QFETCH(int, newRow);
    QFETCH(QStringList, entriesOfTheNewSubject);

    startProgram([](TinyLibrary &library) {
        library.book(1, u"گلستان"_s)
            .book(2, u"بوستان"_s)
            .subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
            .file(1, 1)
            .subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
            .item(MediaKind::Photo, 300, u"دماوند"_s, 30, u".jpg"_s);
    });
    ProgramContext &context = m_program->context;
    // BookBrowser is tested on pageForm1; any other caller is tested on the gallery.
    ProgramWindow *window =
        caller == TreeCaller::BookBrowser ? m_program->windows().pageForm1 : m_program->windows().galleryForm;
    // The kind is set before showing so the window reads the subjects of that kind.
    context.nav.mediaKind = kind;
    m_program->navigator.show(window);
    TitleListBox *subjects = list(window, u"JvListBoxTree"_s);
    TitleListBox *entries = list(window, u"JvListBox1"_s);
    const QStringList subjectsBefore = subjects->titles();
    // Each kind starts with exactly one subject.
    QCOMPARE(subjectsBefore.size(), 1);

    // Existing opens the same library directory and adds a second subject with one entry for each
    // kind.
    TinyLibrary(m_dir->path(), TinyLibrary::Existing{})
        .subject(MediaKind::Books, 7, 0, u"عرفان"_s)
        .file(2, 7)
        .subject(MediaKind::Photo, 31, 0, u"شهر"_s)
        .item(MediaKind::Photo, 310, u"میدان نقش جهان"_s, 31, u".jpg"_s);
    // The browser does not notice the change until it is asked to rebuild.
    QCOMPARE(subjects->titles(), subjectsBefore);

    SubjectBrowser *browser = context.subjectBrowser(caller);
    QVERIFY(browser);
    browser->rebuildTree();
    QCOMPARE(subjects->titles(), subjectsAfter);

    // Selecting a row alone does not fill the entries; showSelectedSubject does.
    subjects->selectRow(newRow);
    browser->showSelectedSubject();
    QCOMPARE(entries->titles(), entriesOfTheNewSubject);
    QVERIFY(m_program->messages.isEmpty());
}

// Three items sit at rows 0 to 2. next and previous return false and stay put at the ends, while
// round wraps, so 2 goes to 0.
void TestWindowContracts::itemStepperMovesTheMediaBrowsersSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("next") << 0 << u"next"_s << true << 1;
    QTest::newRow("next at the end") << 2 << u"next"_s << false << 2;
    QTest::newRow("previous") << 2 << u"previous"_s << true << 1;
    QTest::newRow("previous at the start") << 0 << u"previous"_s << false << 0;
    QTest::newRow("round") << 1 << u"round"_s << true << 2;
    QTest::newRow("round from the end") << 2 << u"round"_s << true << 0;
}

// The photo viewer's steps through the media browser's items: each lands on an item and makes
// it current, as a click on it would; one that cannot move leaves both as they were.
void TestWindowContracts::itemStepperMovesTheMediaBrowsersSelection()
{
    QFETCH(int, selected);
    QFETCH(QString, step);
    QFETCH(bool, moved);
    QFETCH(int, selectedAfter);

    startProgram([](TinyLibrary &library) {
        library.subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
            .item(MediaKind::Photo, 300, u"دماوند"_s, 30, u".jpg"_s)
            .item(MediaKind::Photo, 301, u"کویر"_s, 30, u".jpg"_s)
            .item(MediaKind::Photo, 302, u"جنگل"_s, 30, u".jpg"_s);
    });
    ProgramContext &context = m_program->context;
    ProgramWindow *gallery = m_program->windows().galleryForm;
    context.nav.mediaKind = MediaKind::Photo;
    m_program->navigator.show(gallery);
    TitleListBox *items = list(gallery, u"JvListBox1"_s);
    QCOMPARE(items->count(), 3);
    items->selectRow(selected);
    // Item ids are "30" followed by the row, so row 2 gives "302", matching ids 300 to 302; the
    // chained assignment also keeps that value as currentBefore.
    const QString currentBefore = context.nav.currentItemId = u"30%1"_s.arg(selected);

    ItemStepper *stepper = context.mediaItems;
    QVERIFY(stepper);
    // Any step other than next or previous calls the round variant.
    const bool result = step == u"next" ? stepper->selectNextItem()
        : step == u"previous"           ? stepper->selectPreviousItem()
                                        : stepper->selectNextItemRound();
    QCOMPARE(result, moved);
    QCOMPARE(items->selectedRow(), selectedAfter);
    // After a move the current id follows the new row, so round from 2 gives "300"; after a failed
    // step it keeps its old value.
    QCOMPARE(context.nav.currentItemId, moved ? u"30%1"_s.arg(selectedAfter) : currentBefore);
}

// Runs without a forced screen size; none of these checks read the screen.
GANJINE_TEST_MAIN(TestWindowContracts)
#include "TestWindowContracts.moc"
