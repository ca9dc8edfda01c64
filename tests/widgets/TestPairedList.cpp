/*
 * Builds a fresh window for every test with a title list, a hidden id list, the PairedList that
 * joins them and two PictureControl arrows. Each arrow is wired through a HoldRepeater whose step
 * signal calls stepPrevious or stepNext. cleanup destroys the window, so no selection or timer
 * carries from one test to the next. Tests drive the lists with real mouse and key events and read
 * the result back through selectedRow, selectedId and the clicked and opened signals. Handlers on
 * those signals capture selectedId, which shows the selection had already moved when the signal
 * fired. Timing tests measure the repeater's wait and repeat against wall-clock time, and pixel
 * tests grab the title list to check colours and alignment.
 */
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include "store/NoResultRow.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/PairedList.h"
#include "widgets/PictureControl.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Five parallel rows: the title at index i pairs with the id at index i, so row 3 is the fourth
// title and has id 14.
const QStringList fiveTitles = {u"گلستان"_s, u"بوستان"_s, u"شاهنامه"_s, u"مثنوی"_s, u"دیوان حافظ"_s};
const QStringList fiveIds = {u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s};
// The expected fill of a selected row where no text is drawn.
const QColor teal(0, 128, 128);
// Set as the title list's background in init; the pixel tests treat this exact colour as empty
// background, so both uses must stay the same value.
const QColor formBackColor(223, 222, 205);

} // namespace

// A paired list with its two arrows on a small window, used with the mouse and keys as a
// person uses the lists of the browsers.
class TestPairedList : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and builds every widget anew, so tests never depend on each
    // other's selection.
    void init();
    void cleanup();

    void noResultRow();
    void fillReplacesBothLists();
    void fillTakesRowsAsTheyCome();
    void stepping_data();
    void stepping();
    void clickingARowSelectsItAndRunsTheClickAction();
    void clickBelowTheLastRowDoesNothing();
    void pressReleasedElsewhereRunsTheClickAction_data();
    void pressReleasedElsewhereRunsTheClickAction();
    void modifiersNeverClearTheSelection_data();
    void modifiersNeverClearTheSelection();
    void onlyTheLeftButtonSelects_data();
    void onlyTheLeftButtonSelects();
    void keys_data();
    void keys();
    void enterAndDoubleClickOpen();
    void shortPressMovesExactlyOneEntry();
    void holdingWalksAfterTheWaitAndReleaseStops();
    void holdingAtTheEndRunsNoClickAction();
    void arrowTimersCarryTheirNames();
    void selectedRowIsTealWithTooltipBaseText();
    void titlesAreDrawnFromTheRight();
    void wheelScrollsAListWithoutScrollBars();

private:
    // Centre of a row in viewport coordinates, taken from the view's own visualRect so it follows
    // the row height and the current scroll.
    QPoint rowCentre(int row) const;
    // A plain left click on the viewport, which is where the view receives its mouse events.
    void clickRow(int row);
    // Presses the middle of the 16 by 16 arrow so the press lands inside it; release uses the same
    // point, so the release is inside too.
    void press(PictureControl *arrow);
    void release(PictureControl *arrow);

    // Owns the window; every raw pointer below is a child of it, freed at cleanup and valid only
    // between init and cleanup.
    std::unique_ptr<QWidget> m_window;
    TitleListBox *m_titles = nullptr;
    IdListBox *m_ids = nullptr;
    PairedList *m_list = nullptr;
    PictureControl *m_previous = nullptr;
    PictureControl *m_next = nullptr;
    // Kept to reach the next arrow's wait and repeat timers; the previous arrow's repeater is not
    // kept and is found with findChild when needed.
    HoldRepeater *m_nextRepeater = nullptr;
};

void TestPairedList::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(420, 300);
    m_titles = new TitleListBox(m_window.get());
    m_titles->setObjectName(u"JvListBox1"_s);
    // The 377 pixel width is the row width that titlesAreDrawnFromTheRight measures against.
    m_titles->setGeometry(32, 10, 377, 200);
    m_titles->setBackgroundColor(formBackColor);
    m_ids = new IdListBox(m_window.get());
    // The id list stays hidden; tests read it only through ids() and count().
    m_ids->hide();
    m_list = new PairedList(m_titles, m_ids, m_window.get());
    m_previous = new PictureControl(m_window.get());
    m_previous->setGeometry(11, 50, 16, 16);
    m_next = new PictureControl(m_window.get());
    m_next->setGeometry(11, 110, 16, 16);
    // The previous arrow's repeater is used only through this connection.
    connect(HoldRepeater::attach(m_previous, HoldTimers::ListPrevious), &HoldRepeater::step, m_list,
            &PairedList::stepPrevious);
    m_nextRepeater = HoldRepeater::attach(m_next, HoldTimers::ListNext);
    connect(m_nextRepeater, &HoldRepeater::step, m_list, &PairedList::stepNext);
    m_window->show();
    // Mouse events and grabs below need a window that is actually shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPairedList::cleanup()
{
    m_window.reset();
}

QPoint TestPairedList::rowCentre(int row) const
{
    return m_titles->visualRect(m_titles->model()->index(row, 0)).center();
}

void TestPairedList::clickRow(int row)
{
    QTest::mouseClick(m_titles->viewport(), Qt::LeftButton, {}, rowCentre(row));
}

void TestPairedList::press(PictureControl *arrow)
{
    QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(8, 8));
}

void TestPairedList::release(PictureControl *arrow)
{
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(8, 8));
}

void TestPairedList::noResultRow()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(3);
    // Replaces the five rows with a single placeholder row whose id is -1, and leaves it selected.
    m_list->showNoResult();
    QCOMPARE(m_titles->titles(), QStringList{u"هيچ موردي يافت نشد"_s});
    QCOMPARE(m_ids->ids(), QStringList{u"-1"_s});
    QCOMPARE(m_list->selectedRow(), 0);
    QCOMPARE(m_list->selectedId(), u"-1"_s);

    // One entry only: neither arrow moves it, and no click action runs.
    QSignalSpy clicked(m_list, &PairedList::clicked);
    // Both steps return false because a single row has nowhere to move.
    QVERIFY(!m_list->stepNext());
    QVERIFY(!m_list->stepPrevious());
    // Full press and release on each arrow, to check that the arrows emit no click either.
    press(m_next);
    release(m_next);
    press(m_previous);
    release(m_previous);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(m_list->selectedId(), u"-1"_s);
}

void TestPairedList::fillReplacesBothLists()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(4);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    // The spy starts before this second fill, so any click it emitted would be counted.
    m_list->fill({u"یک"_s, u"دو"_s}, {u"7"_s, u"8"_s});
    QCOMPARE(m_titles->titles(), (QStringList{u"یک"_s, u"دو"_s}));
    QCOMPARE(m_ids->ids(), (QStringList{u"7"_s, u"8"_s}));
    // A filled list always has its row: the first, chosen by the program, so no click action.
    QCOMPARE(m_list->selectedRow(), 0);
    QCOMPARE(m_list->selectedId(), u"7"_s);
    QCOMPARE(clicked.count(), 0);
    // After clear nothing is selected: row -1 and an empty id.
    m_list->clear();
    QCOMPARE(m_list->selectedRow(), -1);
    QCOMPARE(m_list->selectedId(), QString());
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_ids->count(), 0);
}

void TestPairedList::fillTakesRowsAsTheyCome()
{
    // Rows given as title and id pairs instead of two separate lists.
    m_list->fill(QList<ListRow>{{u"  کلیله و دمنه "_s, u"5"_s}, {u"مرزبان‌نامه"_s, u"9"_s}});
    // Titles as stored: the book lists do not trim.
    QCOMPARE(m_titles->titles(), (QStringList{u"  کلیله و دمنه "_s, u"مرزبان‌نامه"_s}));
    QCOMPARE(m_ids->ids(), (QStringList{u"5"_s, u"9"_s}));

    // An empty row list leaves both lists empty.
    m_list->fill(QList<ListRow>());
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_ids->count(), 0);
}

void TestPairedList::stepping_data()
{
    // Columns: the row selected before (-1 for none), which arrow is used, the row expected after,
    // and whether clicked fires.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("runsClickAction");

    QTest::newRow("next with nothing selected selects the first") << -1 << true << 0 << true;
    // From -1 there is no earlier row, so the step is refused and no click fires.
    QTest::newRow("previous with nothing selected does nothing") << -1 << false << -1 << false;
    QTest::newRow("next from the middle") << 2 << true << 3 << true;
    QTest::newRow("previous from the middle") << 2 << false << 1 << true;
    // At either end the step is refused, the row stays and clicked stays silent.
    QTest::newRow("next from the last stays") << 4 << true << 4 << false;
    QTest::newRow("previous from the first stays") << 0 << false << 0 << false;
}

void TestPairedList::stepping()
{
    QFETCH(int, selected);
    QFETCH(bool, forward);
    QFETCH(int, expected);
    QFETCH(bool, runsClickAction);

    m_list->fill(fiveTitles, fiveIds);
    // select(-1) leaves nothing selected, which the first two rows rely on.
    m_list->select(selected);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    QString idAtClick;
    // Reading selectedId inside the handler shows the new row was already selected when clicked
    // fired.
    connect(m_list, &PairedList::clicked, this, [&] { idAtClick = m_list->selectedId(); });

    // Through the arrow, as the user steps: a short press.
    PictureControl *arrow = forward ? m_next : m_previous;
    press(arrow);
    release(arrow);

    QCOMPARE(m_list->selectedRow(), expected);
    QCOMPARE(clicked.count(), runsClickAction ? 1 : 0);
    // With row 3 expected, the click must have seen id 14.
    if (runsClickAction)
        QCOMPARE(idAtClick, fiveIds.at(expected));
}

void TestPairedList::clickingARowSelectsItAndRunsTheClickAction()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(0);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    QString idAtClick;
    connect(m_list, &PairedList::clicked, this, [&] { idAtClick = m_list->selectedId(); });

    // Row 3 holds id 14.
    clickRow(3);
    QCOMPARE(m_list->selectedRow(), 3);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(idAtClick, u"14"_s);

    // Clicking the selected row again still runs the click action, as a list box does.
    clickRow(3);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(m_list->selectedRow(), 3);
}

void TestPairedList::clickBelowTheLastRowDoesNothing()
{
    m_list->fill({u"یک"_s, u"دو"_s}, {u"1"_s, u"2"_s});
    m_list->select(1);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    // Five row heights down in a two-row list is below any row, so the click hits no item.
    QTest::mouseClick(m_titles->viewport(), Qt::LeftButton, {},
                      QPoint(m_titles->viewport()->width() / 2, 5 * TitleListBox::RowHeight));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(m_list->selectedRow(), 1);
}

void TestPairedList::pressReleasedElsewhereRunsTheClickAction_data()
{
    QTest::addColumn<int>("pressedRow");
    // Columns: the pressed row, an optional row passed over on the way, the release point
    // (possibly outside the viewport), and the row expected at the end.
    QTest::addColumn<int>("draggedTo");  // -1: no row on the way
    QTest::addColumn<QPoint>("release"); // in the list's viewport
    QTest::addColumn<int>("expected");

    // Releases below, left of and above the list keep the pressed row.
    QTest::newRow("released below the last row") << 3 << -1 << QPoint(100, 5 * TitleListBox::RowHeight + 40) << 3;
    QTest::newRow("released left of the list") << 2 << -1 << QPoint(-30, 20) << 2;
    QTest::newRow("released above the list") << 1 << -1 << QPoint(100, -30) << 1;
    // Passing over row 3 moves the selection there, so row 3's id is the one clicked, though the
    // release is far outside.
    QTest::newRow("dragged to another row, released outside") << 1 << 3 << QPoint(500, 50) << 3;
}

// The row is highlighted at the press; the current id follows it then, wherever the button
// is released, so what the list shows and what the window opens never part.
void TestPairedList::pressReleasedElsewhereRunsTheClickAction()
{
    QFETCH(int, pressedRow);
    QFETCH(int, draggedTo);
    QFETCH(QPoint, release);
    QFETCH(int, expected);

    m_list->fill(fiveTitles, fiveIds);
    QString idAtLastClick;
    connect(m_list, &PairedList::clicked, this, [&] { idAtLastClick = m_list->selectedId(); });

    QTest::mousePress(m_titles->viewport(), Qt::LeftButton, {}, rowCentre(pressedRow));
    // Only when a row is given is the pointer moved over it before going on.
    if (draggedTo >= 0)
        QTest::mouseMove(m_titles->viewport(), rowCentre(draggedTo));
    // Moving to the release point first makes the drag end where the button is released.
    QTest::mouseMove(m_titles->viewport(), release);
    QTest::mouseRelease(m_titles->viewport(), Qt::LeftButton, {}, release);

    QCOMPARE(m_list->selectedRow(), expected);
    // The last clicked signal saw the id of the row that ended selected.
    QCOMPARE(idAtLastClick, fiveIds.at(expected));
}

void TestPairedList::modifiersNeverClearTheSelection_data()
{
    // The modifier flags travel through the table as an int and are rebuilt into
    // Qt::KeyboardModifiers below.
    QTest::addColumn<int>("modifier");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    QTest::newRow("Shift") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

// A single-selection list has exactly one selected row: a click with a modifier on that row
// keeps it, on another row selects that one, and Ctrl+Space leaves it alone.
void TestPairedList::modifiersNeverClearTheSelection()
{
    QFETCH(int, modifier);
    const auto modifiers = Qt::KeyboardModifiers(modifier);
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(2);
    QString idAtLastClick;
    connect(m_list, &PairedList::clicked, this, [&] { idAtLastClick = m_list->selectedId(); });

    // A modified click on the row already selected keeps it, with id 13.
    QTest::mouseClick(m_titles->viewport(), Qt::LeftButton, modifiers, rowCentre(2));
    QCOMPARE(m_list->selectedRow(), 2);
    QCOMPARE(m_list->selectedId(), u"13"_s);
    m_titles->setFocus();
    // Space with these modifiers must not deselect the current row.
    QTest::keyClick(m_titles, Qt::Key_Space, modifiers);
    QCOMPARE(m_list->selectedRow(), 2);

    // A modified click on another row moves the selection and fires clicked with id 15.
    QTest::mouseClick(m_titles->viewport(), Qt::LeftButton, modifiers, rowCentre(4));
    QCOMPARE(m_list->selectedRow(), 4);
    QCOMPARE(idAtLastClick, u"15"_s);
    // Up with the modifiers still moves one row, to row 3 with id 14.
    QTest::keyClick(m_titles, Qt::Key_Up, modifiers);
    QCOMPARE(m_list->selectedRow(), 3);
    QCOMPARE(idAtLastClick, u"14"_s);
}

void TestPairedList::onlyTheLeftButtonSelects_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestPairedList::onlyTheLeftButtonSelects()
{
    QFETCH(int, button);
    // Right and middle clicks, double-clicks and drags must all leave row 1 selected and fire
    // neither signal.
    const auto pressed = Qt::MouseButton(button);
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(1);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    QSignalSpy opened(m_list, &PairedList::opened);

    QTest::mouseClick(m_titles->viewport(), pressed, {}, rowCentre(3));
    QTest::mouseDClick(m_titles->viewport(), pressed, {}, rowCentre(3));
    QTest::mousePress(m_titles->viewport(), pressed, {}, rowCentre(4));
    QTest::mouseMove(m_titles->viewport(), rowCentre(0));
    QTest::mouseRelease(m_titles->viewport(), pressed, {}, rowCentre(0));

    QCOMPARE(m_list->selectedRow(), 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(opened.count(), 0);
}

void TestPairedList::keys_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("runsClickAction");

    // Down and Up move one row, Home and End jump to rows 0 and 4; at the ends the key is refused
    // and fires nothing.
    QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 2 << true;
    QTest::newRow("Up") << 1 << int(Qt::Key_Up) << 0 << true;
    QTest::newRow("Home") << 3 << int(Qt::Key_Home) << 0 << true;
    QTest::newRow("End") << 1 << int(Qt::Key_End) << 4 << true;
    QTest::newRow("Down on the last") << 4 << int(Qt::Key_Down) << 4 << false;
    QTest::newRow("Up on the first") << 0 << int(Qt::Key_Up) << 0 << false;
}

void TestPairedList::keys()
{
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(bool, runsClickAction);

    m_list->fill(fiveTitles, fiveIds);
    m_list->select(selected);
    // Key events go to the focused widget, so the title list takes focus first.
    m_titles->setFocus();
    QSignalSpy clicked(m_list, &PairedList::clicked);
    QSignalSpy opened(m_list, &PairedList::opened);
    QString idAtClick;
    connect(m_list, &PairedList::clicked, this, [&] { idAtClick = m_list->selectedId(); });

    QTest::keyClick(m_titles, Qt::Key(key));
    QCOMPARE(m_list->selectedRow(), expected);
    QCOMPARE(clicked.count(), runsClickAction ? 1 : 0);
    if (runsClickAction)
        QCOMPARE(idAtClick, fiveIds.at(expected));
    // Navigation keys never open a row.
    QCOMPARE(opened.count(), 0);
}

void TestPairedList::enterAndDoubleClickOpen()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(2);
    m_titles->setFocus();
    QSignalSpy opened(m_list, &PairedList::opened);
    QString idAtOpen;
    connect(m_list, &PairedList::opened, this, [&] { idAtOpen = m_list->selectedId(); });

    // Return and Enter both open the selected row, id 13, without moving the selection.
    QTest::keyClick(m_titles, Qt::Key_Return);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(idAtOpen, u"13"_s);
    QTest::keyClick(m_titles, Qt::Key_Enter);
    QCOMPARE(opened.count(), 2);

    // A double-click on row 4 selects it and opens it; the open handler already sees id 15.
    QTest::mouseDClick(m_titles->viewport(), Qt::LeftButton, {}, rowCentre(4));
    QCOMPARE(opened.count(), 3);
    QCOMPARE(idAtOpen, u"15"_s);
    QCOMPARE(m_list->selectedRow(), 4);
}

void TestPairedList::shortPressMovesExactlyOneEntry()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(0);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    // The press steps at once and starts the wait timer that holds off repeating.
    press(m_next);
    QVERIFY(m_nextRepeater->waitTimer()->isActive());
    release(m_next);
    // A release inside the wait leaves exactly the press's single step.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_list->selectedRow(), 1);
    // Nothing is left running after the release that could step again.
    QVERIFY(!m_nextRepeater->waitTimer()->isActive());
    QVERIFY(!m_nextRepeater->repeatTimer()->isActive());
}

void TestPairedList::holdingWalksAfterTheWaitAndReleaseStops()
{
    QStringList titles;
    QStringList ids;
    // 200 rows, so a hold of several seconds cannot reach the end, where steps stop producing
    // clicks.
    for (int i = 0; i < 200; ++i) {
        titles << u"عنوان %1"_s.arg(i);
        ids << QString::number(1000 + i);
    }
    m_list->fill(titles, ids);
    m_list->select(0);
    QSignalSpy clicked(m_list, &PairedList::clicked);

    // How many steps there were when the wait ran out, and how long that took.
    int stepsAtWaitEnd = -1;
    qint64 waited = -1;
    QElapsedTimer held;
    // Records the click count and elapsed time at the moment the wait runs out and repeating
    // starts.
    connect(m_nextRepeater->waitTimer(), &QTimer::timeout, this, [&] {
        stepsAtWaitEnd = int(clicked.count());
        waited = held.elapsed();
    });
    held.start();
    press(m_next);
    // The press steps once before any timer fires.
    QCOMPARE(clicked.count(), 1);
    // Waits for five repeat steps after the press; the timeout gives the full wait plus ten
    // seconds for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(clicked.count() >= 6, HoldRepeater::WaitMs + 10000);
    release(m_next);
    const qint64 elapsed = held.elapsed();

    // Inside the wait only the press stepped, and the wait lasted its second.
    QCOMPARE(stepsAtWaitEnd, 1);
    // Five milliseconds of slack for timer granularity.
    QVERIFY(waited >= HoldRepeater::WaitMs - 5);
    const int steps = int(clicked.count());
    // One step at once, then one every 25 ms after the 1000 ms wait.
    const int most = 1 + int((elapsed - HoldRepeater::WaitMs) / HoldRepeater::RepeatMs) + 1;
    QVERIFY2(steps <= most, qPrintable(u"%1 steps in %2 ms"_s.arg(steps).arg(elapsed)));
    // Starting from row 0 with one row per step, the selected row equals the number of clicks.
    QCOMPARE(m_list->selectedRow(), steps);
    QCOMPARE(m_list->selectedId(), ids.at(steps));
    // Nothing is left running that could step again.
    QVERIFY(!m_nextRepeater->waitTimer()->isActive());
    QVERIFY(!m_nextRepeater->repeatTimer()->isActive());
}

void TestPairedList::holdingAtTheEndRunsNoClickAction()
{
    m_list->fill(fiveTitles, fiveIds);
    m_list->select(3);
    QSignalSpy clicked(m_list, &PairedList::clicked);
    // Counts the repeater's steps, not clicks: at the end steps keep coming while clicked stops.
    QSignalSpy steps(m_nextRepeater, &HoldRepeater::step);
    // From row 3 the press steps to row 4, the last, so every later step is refused.
    press(m_next);
    // The repeat keeps running at the end; its steps do nothing.
    QTRY_VERIFY_WITH_TIMEOUT(steps.count() >= 4, HoldRepeater::WaitMs + 10000);
    QVERIFY(m_nextRepeater->repeatTimer()->isActive());
    release(m_next);
    // Only the press produced a click; the repeat steps at the end produced none.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_list->selectedRow(), 4);
    QVERIFY(!m_nextRepeater->repeatTimer()->isActive());
}

void TestPairedList::arrowTimersCarryTheirNames()
{
    QCOMPARE(m_nextRepeater->waitTimer()->objectName(), u"Timer_wait4"_s);
    QCOMPARE(m_nextRepeater->repeatTimer()->objectName(), u"jvTimer4"_s);
    // Wait 1000 ms and repeat 25 ms, both idle until a press.
    QCOMPARE(m_nextRepeater->waitTimer()->interval(), 1000);
    QCOMPARE(m_nextRepeater->repeatTimer()->interval(), 25);
    QVERIFY(!m_nextRepeater->waitTimer()->isActive());
    QVERIFY(!m_nextRepeater->repeatTimer()->isActive());
    // The repeater is a child object of the arrow it was attached to, so it is found from the
    // arrow.
    auto *previousRepeater = m_previous->findChild<HoldRepeater *>();
    QVERIFY(previousRepeater);
    QCOMPARE(previousRepeater->waitTimer()->objectName(), u"Timer_wait3"_s);
    QCOMPARE(previousRepeater->repeatTimer()->objectName(), u"jvTimer3"_s);
}

void TestPairedList::selectedRowIsTealWithTooltipBaseText()
{
    m_list->fill(fiveTitles, fiveIds);
    // Selected by a user click, so the row is highlighted as in use.
    clickRow(2);
    QCOMPARE(m_list->selectedRow(), 2);
    const QImage shot = m_titles->grab().toImage();
    // visualRect is in viewport coordinates but the grab is of the whole list, so rects are
    // shifted by the viewport's offset inside it.
    const QPoint inList = m_titles->viewport()->mapTo(m_titles, QPoint(0, 0));
    const QRect selectedRow = m_titles->visualRect(m_titles->model()->index(2, 0)).translated(inList);
    const QRect otherRow = m_titles->visualRect(m_titles->model()->index(1, 0)).translated(inList);
    QCOMPARE(selectedRow.height(), TitleListBox::RowHeight);

    // The left end of a right-aligned short title is free of text in both rows.
    const QPoint clear(selectedRow.left() + 4, selectedRow.center().y());
    QCOMPARE(shot.pixelColor(clear), teal);
    QCOMPARE(shot.pixelColor(clear.x(), otherRow.center().y()), formBackColor);

    // The text of the selected row is drawn in the tooltip background colour.
    const QColor tooltipBase = m_titles->palette().color(QPalette::ToolTipBase);
    bool textInTooltipBase = false;
    // Scans every pixel of the selected row for the tooltip base colour and stops at the first
    // match.
    for (int x = selectedRow.left(); x <= selectedRow.right() && !textInTooltipBase; ++x) {
        for (int y = selectedRow.top(); y <= selectedRow.bottom(); ++y) {
            if (shot.pixelColor(x, y) == tooltipBase) {
                textInTooltipBase = true;
                break;
            }
        }
    }
    QVERIFY(textInTooltipBase);
}

void TestPairedList::titlesAreDrawnFromTheRight()
{
    // The second row, which the fill leaves unselected, so only its text differs from the list.
    m_list->fill({u"گل"_s, u"گل"_s}, {u"1"_s, u"2"_s});
    const QImage shot = m_titles->grab().toImage();
    const QPoint inList = m_titles->viewport()->mapTo(m_titles, QPoint(0, 0));
    // Row 1 is unselected, so its background is formBackColor and any other colour is text.
    const QRect row = m_titles->visualRect(m_titles->model()->index(1, 0)).translated(inList);
    int leftmostInk = -1;
    // Scans columns from the left and stops at the first that holds a non-background pixel.
    for (int x = row.left(); x <= row.right() && leftmostInk < 0; ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (shot.pixelColor(x, y) != formBackColor) {
                leftmostInk = x;
                break;
            }
        }
    }
    // A two-letter title sits at the right end of a 377 pixel row.
    QVERIFY2(leftmostInk > row.left() + row.width() * 3 / 4, qPrintable(QString::number(leftmostInk)));
}

void TestPairedList::wheelScrollsAListWithoutScrollBars()
{
    QStringList titles;
    QStringList ids;
    // A hundred rows overflow the 200 pixel list, so there is something to scroll.
    for (int i = 0; i < 100; ++i) {
        titles.append(u"عنوان %1"_s.arg(i));
        ids.append(QString::number(i + 1));
    }
    m_list->fill(titles, ids);
    m_list->select(0);
    // No visible scroll bar, yet the wheel must still scroll.
    QVERIFY(!m_titles->verticalScrollBar()->isVisible());
    // The item at (5, 5) is the top row shown.
    const QModelIndex firstShown = m_titles->indexAt(QPoint(5, 5));
    QCOMPARE(firstShown.row(), 0);

    const QPoint centre = m_titles->viewport()->rect().center();
    // One wheel notch down, an angle delta of -120, at the viewport centre.
    QWheelEvent down(centre, m_titles->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, where the view takes its wheel events.
    QApplication::sendEvent(m_titles->viewport(), &down);

    QVERIFY(m_titles->indexAt(QPoint(5, 5)).row() > 0);
    // Scrolling moves the view only, never the selection.
    QCOMPARE(m_list->selectedRow(), 0);
}

QTEST_MAIN(TestPairedList)
#include "TestPairedList.moc"
