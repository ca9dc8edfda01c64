/*
 * Checks where DefaultSkinGeometry puts the heading, page, content area, button column, button
 * plates and column gaps, and which controls it treats as insets. Each check takes a sample
 * layout, often extended by a few controls, and compares the computed rectangles with worked
 * numbers. Each _data slot fills rows that the slot of the same name reads with QFETCH. Each
 * test's layouts are built within that test.
 */
#include <QtTest>

#include "skin/DefaultSkinGeometry.h"
#include "skin/SampleLayouts.h"

using namespace DefaultSkinGeometry;
using namespace Qt::StringLiterals;
using Gaps = QList<QPair<qreal, qreal>>;

// Lets both types be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(ControlEntry)
Q_DECLARE_METATYPE(WindowLayout)

namespace {

// Shorthand for a shown control of any kind.
ControlEntry visible(const QString &name, const QString &kind, const QRect &bounds)
{
    return SampleLayouts::list(name, kind, bounds, true);
}

// The window is taken by value, so the sample is copied and the extra controls come after its own.
WindowLayout withControls(WindowLayout window, const QList<ControlEntry> &extra)
{
    window.controls += extra;
    return window;
}

// The alphabetical list with its list widened to end at the given left edge of the buttons.
WindowLayout listReaching(int right)
{
    // QRect::setRight keeps the left at 32, so the width becomes right minus 32 plus one; for 627
    // that is 596.
    WindowLayout window = SampleLayouts::alphabetList();
    for (ControlEntry &control : window.controls) {
        if (control.name == u"JvListBox1")
            control.bounds.setRight(right);
    }
    return window;
}

} // namespace

// Where the parts of the default skin go, worked out from the window layouts alone.
class TestDefaultSkinGeometry : public QObject
{
    Q_OBJECT

private slots:
    void headingBottom_data();
    void headingBottom();
    void pageAndContentFollowTheHeadingAndColumn();
    void column_data();
    void column();
    void columnGaps_data();
    void columnGaps();
    void plateArea_data();
    void plateArea();
    void insets_data();
    void insets();
    void boundsThroughPanels();
    void plainControlsIn();
};

void TestDefaultSkinGeometry::headingBottom_data()
{
    QTest::addColumn<WindowLayout>("window");
    QTest::addColumn<qreal>("bottom");

    // The window buttons sit in the heading; the hidden id list at 0, 0 does not count.
    QTest::newRow("main menu") << SampleLayouts::mainMenu() << 94.0;
    QTest::newRow("alphabetical list") << SampleLayouts::alphabetList() << 94.0;
    QTest::newRow("tree designed high up") << withControls(
        SampleLayouts::alphabetList(), {visible(u"TreeView1"_s, u"TTreeView"_s, QRect(15, 47, 601, 512))})
                                           << 40.0;
    QTest::newRow("label near the top keeps the least heading")
        << withControls(SampleLayouts::alphabetList(), {visible(u"Label9"_s, u"TLabel"_s, QRect(100, 20, 50, 16))})
        << 40.0;
    ControlEntry onPanel = visible(u"Label9"_s, u"TLabel"_s, QRect(5, -80, 50, 16));
    onPanel.parent = u"JvPanel2"_s;
    QTest::newRow("control on a panel, in window terms") << withControls(
        SampleLayouts::alphabetList(), {visible(u"JvPanel2"_s, u"TJvPanel"_s, QRect(100, 150, 200, 200)), onPanel})
                                                         << 63.0;
}

void TestDefaultSkinGeometry::headingBottom()
{
    QFETCH(WindowLayout, window);
    QFETCH(qreal, bottom);
    QCOMPARE(DefaultSkinGeometry::headingBottom(window), bottom);
    // The heading panel spans x 9 to 791 and ends 3 pixels above the heading bottom; with bottom
    // 94 its height is 82.
    QCOMPARE(headingPanel(window), QRectF(9, 9, 782, bottom - 12));
    // The page runs from the heading bottom to 9 above the window's foot; with bottom 94 that is
    // 600 minus 94 minus 9, so 497.
    QCOMPARE(pageRect(window), QRectF(9, bottom, 782, 600 - bottom - 9));
}

void TestDefaultSkinGeometry::pageAndContentFollowTheHeadingAndColumn()
{
    const WindowLayout menu = SampleLayouts::mainMenu();
    QCOMPARE(pageRect(menu), QRectF(9, 94, 782, 497));
    // The content area stops where the column begins: 622 minus 9 gives width 613.
    QCOMPARE(contentRect(menu), QRectF(9, 94, 613, 497));

    WindowLayout small{u"smallForm"_s, u"پنجره"_s, QSize(315, 141), {}};
    small.controls = {ControlEntry::picture(u"Image1"_s, QRect(0, 0, 315, 141), ControlRole::Background)};
    // For this 315 by 141 window the heading bottom is still 94. The width is 315 minus 18, so
    // 297, and the height is 141 minus 94 minus 9, so 38.
    QCOMPARE(pageRect(small), QRectF(9, 94, 297, 38));
}

void TestDefaultSkinGeometry::column_data()
{
    QTest::addColumn<WindowLayout>("window");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<qreal>("border");

    // The buttons begin at 631: the column starts 9 pixels left of them, with a full border.
    QTest::newRow("buttons only") << SampleLayouts::mainMenu() << QRectF(622, 94, 169, 497) << 7.0;
    // The list's mount ends at 622: the column gives way and its border narrows.
    QTest::newRow("list near the buttons") << SampleLayouts::alphabetList() << QRectF(624, 94, 167, 497) << 5.0;
    // The column's right edge stays at 791 in every row; here it starts at 630, so it is 161 wide
    // with no border.
    QTest::newRow("list reaching the buttons") << listReaching(627) << QRectF(630, 94, 161, 497) << 0.0;
    WindowLayout listOnly{u"listForm"_s, {}, QSize(800, 600), {}};
    listOnly.controls = {ControlEntry::picture(u"Image1"_s, QRect(0, 0, 800, 600), ControlRole::Background),
                         visible(u"JvListBox1"_s, u"TJvListBox"_s, QRect(32, 138, 300, 400))};
    // With no buttons to measure, the column falls back to 622 with width 169.
    QTest::newRow("no buttons: the design's place for them") << listOnly << QRectF(622, 94, 169, 497) << 7.0;
}

void TestDefaultSkinGeometry::column()
{
    QFETCH(WindowLayout, window);
    QFETCH(QRectF, area);
    QFETCH(qreal, border);
    const Column column = columnGeometry(window);
    QCOMPARE(column.area, area);
    QCOMPARE(column.border, border);
}

void TestDefaultSkinGeometry::columnGaps_data()
{
    QTest::addColumn<WindowLayout>("window");
    QTest::addColumn<Gaps>("gaps");

    // In the column from 650 to 750: five menu buttons from 249 to 374 and the exit button from 547 to 573.
    QTest::newRow("menu column") << SampleLayouts::mainMenu() << Gaps{{94, 249}, {374, 547}, {573, 591}};
    WindowLayout empty{u"emptyForm"_s, {}, QSize(800, 600), {}};
    empty.controls = {ControlEntry::picture(u"Image1"_s, QRect(0, 0, 800, 600), ControlRole::Background)};
    QTest::newRow("nothing in the column") << empty << Gaps{{94, 591}};
    QTest::newRow("overlapping controls make one cover")
        << withControls(empty,
                        {SampleLayouts::picture(u"Image3"_s, QRect(640, 200, 100, 50), ControlRole::Button, u"یک"_s),
                         SampleLayouts::picture(u"Image4"_s, QRect(640, 230, 100, 50), ControlRole::Button, u"دو"_s)})
        << Gaps{{94, 200}, {280, 591}};
}

void TestDefaultSkinGeometry::columnGaps()
{
    // The middle of the menu column, from below the heading to the frame.
    QFETCH(WindowLayout, window);
    QFETCH(Gaps, gaps);
    // The strip is given explicitly, so the column computation does not take part here.
    QCOMPARE(DefaultSkinGeometry::columnGaps(window, QRectF(650, 94, 100, 497)), gaps);
}

void TestDefaultSkinGeometry::plateArea_data()
{
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QRectF>("plate");

    // The menu buttons reach the window's edge; their plates stop 5 pixels inside the frame.
    QTest::newRow("menu button") << QRect(631, 249, 169, 25) << QRectF(0, 0, 155, 25);
    QTest::newRow("button inside the page") << QRect(638, 547, 83, 26) << QRectF(0, 0, 83, 26);
    // Mostly over the frame: a plate that small would not hold the label, so the whole picture.
    QTest::newRow("button mostly over the frame") << QRect(760, 300, 60, 20) << QRectF(0, 0, 60, 20);
    // Here the plate starts 12 pixels into the picture and keeps the remaining 88 up to the
    // button's right edge.
    QTest::newRow("button reaching over the left frame") << QRect(0, 300, 100, 20) << QRectF(12, 0, 88, 20);
}

void TestDefaultSkinGeometry::plateArea()
{
    QFETCH(QRect, bounds);
    QFETCH(QRectF, plate);
    const ControlEntry button = SampleLayouts::picture(u"Image3"_s, bounds, ControlRole::Button, u"كتاب"_s);
    // The main menu supplies the window whose frame the plate is clipped to.
    QCOMPARE(DefaultSkinGeometry::plateArea(SampleLayouts::mainMenu(), button), plate);
}

void TestDefaultSkinGeometry::insets_data()
{
    QTest::addColumn<ControlEntry>("control");
    QTest::addColumn<bool>("inset");

    // Every row shares these bounds, so only the kind, visibility and role decide.
    const QRect bounds(100, 150, 200, 100);
    QTest::newRow("owner-drawn list") << visible(u"JvListBox1"_s, u"TJvListBox"_s, bounds) << true;
    // Although it is a list kind, a hidden list is not an inset.
    QTest::newRow("hidden id list") << SampleLayouts::list(u"ListBox2"_s, u"TListBox"_s, bounds, false) << false;
    QTest::newRow("memo") << visible(u"Memo1"_s, u"TMemo"_s, bounds) << true;
    QTest::newRow("panel") << visible(u"JvPanel1"_s, u"TJvPanel"_s, bounds) << true;
    QTest::newRow("web view") << visible(u"WebBrowser1"_s, u"TWebBrowser"_s, bounds) << true;
    QTest::newRow("picture view") << visible(u"FCImage1"_s, u"TFCImage"_s, bounds) << true;
    QTest::newRow("tree") << visible(u"TreeView1"_s, u"TTreeView"_s, bounds) << true;
    QTest::newRow("player") << visible(u"MediaPlayer1"_s, u"TMediaPlayer"_s, bounds) << true;
    QTest::newRow("edit") << visible(u"Edit1"_s, u"TEdit"_s, bounds) << true;
    QTest::newRow("label") << visible(u"Label1"_s, u"TLabel"_s, bounds) << false;
    QTest::newRow("picture button") << SampleLayouts::picture(u"Image3"_s, bounds, ControlRole::Button, u"كتاب"_s)
                                    << false;
}

void TestDefaultSkinGeometry::insets()
{
    QFETCH(ControlEntry, control);
    QFETCH(bool, inset);
    QCOMPARE(isInset(control), inset);
}

void TestDefaultSkinGeometry::boundsThroughPanels()
{
    WindowLayout window = SampleLayouts::alphabetList();
    ControlEntry outer = visible(u"JvPanel1"_s, u"TJvPanel"_s, QRect(100, 150, 300, 300));
    ControlEntry inner = visible(u"JvPanel2"_s, u"TLabel"_s, QRect(10, 20, 100, 100));
    inner.parent = outer.name;
    ControlEntry arrow = SampleLayouts::picture(u"Image4"_s, QRect(5, 6, 16, 16), ControlRole::ArrowNext);
    arrow.parent = inner.name;
    window.controls << outer << inner << arrow;
    // Offsets add through both parents, 100 plus 10 plus 5 and 150 plus 20 plus 6, and the size is
    // unchanged.
    QCOMPARE(absoluteBounds(window, arrow), QRect(115, 176, 16, 16));
    // The arrow counts through its outer ancestor, a TJvPanel; inner is a TLabel despite its name.
    // Outer has no parent, so its own inset kind does not make it inside one.
    QVERIFY(insideInset(window, arrow));
    QVERIFY(!insideInset(window, outer));

    // Panels naming each other come from a broken skin table: the walk stops all the same,
    // after sixteen steps, eight through each panel.
    WindowLayout looped = SampleLayouts::alphabetList();
    ControlEntry first = visible(u"JvPanel1"_s, u"TLabel"_s, QRect(1, 2, 50, 50));
    ControlEntry second = visible(u"JvPanel2"_s, u"TLabel"_s, QRect(10, 20, 50, 50));
    first.parent = second.name;
    second.parent = first.name;
    ControlEntry held = visible(u"Label1"_s, u"TLabel"_s, QRect(0, 0, 10, 10));
    held.parent = first.name;
    looped.controls << first << second << held;
    // Held sits at 0, 0. Each pass through first adds 1, 2 and each through second adds 10, 20, so
    // eight of each give 88, 176.
    QCOMPARE(absoluteBounds(looped, held), QRect(8 * 11, 8 * 22, 10, 10));
    // Both looping controls are TLabel kinds, so no inset encloses held.
    QVERIFY(!insideInset(looped, held));
}

void TestDefaultSkinGeometry::plainControlsIn()
{
    // Result lines of a search window: labels in the content area, and one in the column.
    WindowLayout window = SampleLayouts::mainMenu();
    window.controls << visible(u"Label1"_s, u"TLabel"_s, QRect(40, 150, 400, 16))
                    << visible(u"Label2"_s, u"TLabel"_s, QRect(60, 180, 300, 16))
                    << visible(u"Label3"_s, u"TLabel"_s, QRect(650, 420, 100, 16))
                    << SampleLayouts::list(u"Label4"_s, u"TLabel"_s, QRect(40, 300, 400, 16), false);
    // Label3 lies outside the content area, which ends at 622, and the hidden Label4 is skipped.
    // The picture controls are not counted either, since the background would span the whole
    // window. Label1 and Label2 join from 150 down to 196, height 46, across 40 to 440.
    QCOMPARE(DefaultSkinGeometry::plainControlsIn(window, contentRect(window)), QRectF(40, 150, 400, 46));
}

// Runs with no application object, since only rectangles are computed.
QTEST_APPLESS_MAIN(TestDefaultSkinGeometry)
#include "TestDefaultSkinGeometry.moc"
