/*
 * Renders controls of the sample layouts and of real layouts from WindowLayouts with
 * DefaultSkinPictures::draw, then checks properties of the images rather than exact pixels. Most
 * tests draw a control twice, differing in one feature such as label, caption or position, and
 * measure where the renders differ with differenceBox. Small pictures are checked against the
 * background drawn for the same window, since they must repeat it at their corners. The other
 * helpers count colours and light pixels around the picture's centre.
 */
#include <QImage>
#include <QSet>
#include <QtTest>

#include "skin/DefaultSkinPictures.h"
#include "skin/SampleLayouts.h"
#include "skin/WindowLayouts.h"

using namespace Qt::StringLiterals;

namespace {

WindowLayout sampleWindow(const QString &name)
{
    // Any name other than mainForm gives the alphabetical list, so the cover row and
    // alphabetListForm both land there.
    return name == u"mainForm" ? SampleLayouts::mainMenu() : SampleLayouts::alphabetList();
}

// The smallest rectangle holding every pixel where the two pictures differ.
QRect differenceBox(const QImage &a, const QImage &b, int tolerance)
{
    // A default QRect is null, and uniting a 1 by 1 rect with it yields that rect; with no
    // differing pixel the result stays null, width 0, so width checks fail.
    QRect box;
    // Walks the size of a only; every caller passes two renders of equal size.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // Tolerance applies to the summed RGB differences, alpha ignored: differences of 20,
            // 15 and 10 sum to 45, which passes a tolerance of 40.
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > tolerance)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int distinctColors(const QImage &image)
{
    // Whole QRgb values, alpha included, so two shades differing only in alpha count as two.
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    }
    return colors.size();
}

// Light glyph pixels inside the stud, split by halves: an up arrow is broad at its foot.
QPair<int, int> lightPixelsAboveAndBelow(const QImage &image)
{
    int above = 0;
    int below = 0;
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
            // Keeps pixel centres within 0.6 of half the width, as 0.36 is 0.6 squared; in a 16 by
            // 16 picture that is a disc of radius 4.8 around 8, 8.
            if (QPointF::dotProduct(offset, offset) > 0.36 * centre.x() * centre.x())
                continue;
            // Only lightness above 190 counts, so the darker stud body is skipped and the glyph is
            // counted.
            if (image.pixelColor(x, y).lightness() > 190)
                (offset.y() < 0 ? above : below) += 1;
        }
    }
    return {above, below};
}

} // namespace

class TestDefaultSkinPictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureHasTheControlsSize_data();
    void pictureHasTheControlsSize();
    void listsAndLabelsHaveNoPicture();
    void buttonIsShadedAndLabelled_data();
    void buttonIsShadedAndLabelled();
    void smallPicturesContinueTheBackground_data();
    void smallPicturesContinueTheBackground();
    void previousArrowPointsUp();
    void windowButtonsAreDistinct();
    void slideShowIsNoStepArrow();
    void symbolFollowsTheControlNotItsHint_data();
    void symbolFollowsTheControlNotItsHint();
    void captionIsDrawnInTheHeading_data();
    void captionIsDrawnInTheHeading();
    void listIsSetIntoAFrame();
    void picturesOnPanelsFollowThePanel();
    void smallWindowsGetAWholeBackground_data();
    void smallWindowsGetAWholeBackground();
};

void TestDefaultSkinPictures::pictureHasTheControlsSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    // One row is added for every control that hasPicture accepts in either sample window, named
    // like "mainForm Image3".
    for (const WindowLayout &window : {SampleLayouts::mainMenu(), SampleLayouts::alphabetList()}) {
        for (const ControlEntry &control : window.controls) {
            if (DefaultSkinPictures::hasPicture(control))
                QTest::addRow("%s %s", qPrintable(window.name), qPrintable(control.name))
                    << window.name << control.name;
        }
    }
    // The cover is not in a sample layout; the test adds it as a 105 by 145 picture control.
    QTest::newRow("cover") << "cover"
                           << "book_image1";
}

void TestDefaultSkinPictures::pictureHasTheControlsSize()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    WindowLayout layout = sampleWindow(window);
    if (window == u"cover")
        layout.controls << SampleLayouts::picture(control, QRect(669, 137, 105, 145), ControlRole::Picture);
    const ControlEntry *entry = layout.control(control);
    QVERIFY(entry);
    const QImage image = DefaultSkinPictures::draw(layout, *entry);
    QCOMPARE(image.size(), entry->bounds.size());
    // More than 20 colours shows shading or glyphs rather than a flat fill.
    QVERIFY2(distinctColors(image) > 20, "a flat picture");
}

void TestDefaultSkinPictures::listsAndLabelsHaveNoPicture()
{
    const WindowLayout window = SampleLayouts::alphabetList();
    // A control without a picture gets a null QImage from draw.
    QVERIFY(DefaultSkinPictures::draw(window, *window.control(QStringLiteral("JvListBox1"))).isNull());
    ControlEntry label =
        SampleLayouts::list(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(610, 106, 60, 16), true);
    QVERIFY(DefaultSkinPictures::draw(window, label).isNull());
}

void TestDefaultSkinPictures::buttonIsShadedAndLabelled_data()
{
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("label");
    QTest::newRow("menu button") << QRect(631, 249, 169, 25) << QStringLiteral("كتاب");
    QTest::newRow("small button") << QRect(638, 547, 83, 26) << QStringLiteral("خروج");
    QTest::newRow("long label, small button") << QRect(638, 547, 83, 26) << QStringLiteral("بازگشت به صفحه قبل");
    QTest::newRow("long label") << QRect(631, 324, 169, 25) << QStringLiteral("نمايش  اتوماتيک تصاوير كتابخانه");
}

// The label is centred on the plate and kept inside it, whatever its length.
void TestDefaultSkinPictures::buttonIsShadedAndLabelled()
{
    QFETCH(QRect, bounds);
    QFETCH(QString, label);
    const WindowLayout window = SampleLayouts::mainMenu();
    const ControlEntry labelled = SampleLayouts::picture(QStringLiteral("Image3"), bounds, ControlRole::Button, label);
    ControlEntry blank = labelled;
    // The blank copy differs only in its label, so comparing the two renders isolates the label
    // ink.
    blank.label.clear();

    const QImage withLabel = DefaultSkinPictures::draw(window, labelled);
    const QImage plate = DefaultSkinPictures::draw(window, blank);
    // The whole background is drawn, then cropped to the button's bounds so its pixels line up
    // with the plate's.
    const QImage ground = DefaultSkinPictures::draw(window, *window.control(QStringLiteral("Image1"))).copy(bounds);
    const QRect plateBox = differenceBox(plate, ground, 40);
    // For the menu button that means more than 126 of 169 pixels, by integer division.
    QVERIFY2(plateBox.width() > bounds.width() * 3 / 4, "no plate drawn");
    const int middle = plateBox.center().x();
    const QColor top = plate.pixelColor(middle, 5);
    // Rows 5 and height minus 5, for height 25 rows 5 and 20, sample the plate's upper and lower
    // shading away from its edge.
    const QColor bottom = plate.pixelColor(middle, bounds.height() - 5);
    QVERIFY2(top.lightness() > bottom.lightness() + 10, "the plate is not shaded");

    const QRect ink = differenceBox(withLabel, plate, 60);
    QVERIFY2(ink.width() >= 12 && ink.height() >= 6, "no label drawn");
    // The ink must stay 8 pixels inside the plate's sides and 2 inside its top and bottom, even
    // for the long labels.
    QVERIFY(plateBox.adjusted(8, 2, -8, -2).contains(ink));
    QVERIFY(qAbs(ink.center().x() - plateBox.center().x()) <= 3);
    // Vertical centring is measured against the button's own middle, for height 25 row 12.
    QVERIFY(qAbs(ink.center().y() - bounds.height() / 2) <= 3);
}

void TestDefaultSkinPictures::smallPicturesContinueTheBackground_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("menu button") << "mainForm"
                                 << "Image9";
    QTest::newRow("exit button") << "mainForm"
                                 << "Image10";
    QTest::newRow("window button") << "mainForm"
                                   << "minimize_icon";
    QTest::newRow("arrow") << "alphabetListForm"
                           << "Image9";
}

// A JPEG cannot be transparent: the corners of a small picture are the background it covers.
void TestDefaultSkinPictures::smallPicturesContinueTheBackground()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    const WindowLayout layout = sampleWindow(window);
    const QImage background = DefaultSkinPictures::draw(layout, *layout.control(QStringLiteral("Image1")));
    const ControlEntry *entry = layout.control(control);
    const QImage picture = DefaultSkinPictures::draw(layout, *entry);
    const QPoint at = entry->bounds.topLeft();
    // Both corners are compared exactly, against the background pixel at the control's position in
    // the window.
    QCOMPARE(picture.pixel(0, 0), background.pixel(at));
    const QPoint farCorner(entry->bounds.width() - 1, entry->bounds.height() - 1);
    QCOMPARE(picture.pixel(farCorner), background.pixel(at + farCorner));
    // The picture must still add something of its own over the ground.
    QVERIFY(picture != background.copy(entry->bounds));
}

void TestDefaultSkinPictures::previousArrowPointsUp()
{
    const WindowLayout window = SampleLayouts::alphabetList();
    // Image9 is the previous arrow and Image8 the next one in the alphabetical list.
    const auto previous =
        lightPixelsAboveAndBelow(DefaultSkinPictures::draw(window, *window.control(QStringLiteral("Image9"))));
    const auto next =
        lightPixelsAboveAndBelow(DefaultSkinPictures::draw(window, *window.control(QStringLiteral("Image8"))));
    QVERIFY2(previous.second > previous.first, "previous arrow is not broad at its foot");
    QVERIFY2(next.first > next.second, "next arrow is not broad at its head");
}

void TestDefaultSkinPictures::windowButtonsAreDistinct()
{
    const WindowLayout window = SampleLayouts::alphabetList();
    QList<QImage> glyphs;
    for (const char *name : {"minimize_icon", "maximize_icon", "home_icon", "exit_icon"}) {
        ControlEntry entry = *window.control(QString::fromLatin1(name));
        // Each button is moved to minimize's place, 776, 5.
        entry.bounds.moveTo(776, 5); // same ground under each, so only the symbol differs
        glyphs << DefaultSkinPictures::draw(window, entry);
    }
    for (int i = 0; i < glyphs.size(); ++i) {
        // Four glyphs give six pairs, each required to differ over at least 4 columns.
        for (int j = i + 1; j < glyphs.size(); ++j)
            QVERIFY2(differenceBox(glyphs.at(i), glyphs.at(j), 90).width() >= 4, "two alike window buttons");
    }
}

void TestDefaultSkinPictures::captionIsDrawnInTheHeading_data()
{
    QTest::addColumn<QRect>("tree"); // empty: no tree
    QTest::addColumn<int>("limit");  // the caption stays above this line
    QTest::newRow("full heading") << QRect() << 94;
    QTest::newRow("tree designed high up") << QRect(15, 47, 601, 512) << 47;
}

// Whatever is designed highest, the caption stays visible above it, centred on the window.
void TestDefaultSkinPictures::captionIsDrawnInTheHeading()
{
    QFETCH(QRect, tree);
    QFETCH(int, limit);
    WindowLayout window = SampleLayouts::alphabetList();
    if (!tree.isEmpty())
        window.controls << SampleLayouts::list(QStringLiteral("TreeView1"), QStringLiteral("TTreeView"), tree, true);
    const ControlEntry background = *window.control(QStringLiteral("Image1"));
    window.caption = QStringLiteral("فهرست"); // short enough to leave the title panel at its least width
    const QImage captioned = DefaultSkinPictures::draw(window, background);
    // The same background drawn without a caption leaves only the caption in the difference.
    window.caption.clear();
    const QImage plain = DefaultSkinPictures::draw(window, background);
    const QRect caption = differenceBox(captioned, plain, 60);
    QVERIFY2(caption.width() > 30 && caption.height() > 8, "no caption drawn");
    // The limit is 94 with the full heading and the tree's top at 47 when the tree is designed
    // high up.
    QVERIFY(caption.bottom() < limit);
    // 400 is the middle of the 800-pixel window.
    QVERIFY(qAbs(caption.center().x() - 400) <= 3);
}

void TestDefaultSkinPictures::listIsSetIntoAFrame()
{
    const WindowLayout window = SampleLayouts::alphabetList();
    const QImage background = DefaultSkinPictures::draw(window, *window.control(QStringLiteral("Image1")));
    const QRect list = window.control(QStringLiteral("JvListBox1"))->bounds;
    const QColor beige(223, 222, 205);
    // QRect::bottomRight is inclusive, here 616, 562, so all three points lie inside the list.
    for (const QPoint &inside : {list.topLeft(), list.center(), list.bottomRight()})
        QCOMPARE(background.pixelColor(inside), beige);
    // The mount around the list is dark on every side, so the list looks set into the page.
    for (const QPoint &outside : {list.topLeft() + QPoint(-4, 100), list.topRight() + QPoint(4, 100),
                                  list.topLeft() + QPoint(100, -4), list.bottomLeft() + QPoint(100, 4)})
        QVERIFY2(background.pixelColor(outside).lightness() < 120,
                 qPrintable(QStringLiteral("(%1,%2)").arg(outside.x()).arg(outside.y())));
}

void TestDefaultSkinPictures::picturesOnPanelsFollowThePanel()
{
    WindowLayout window = SampleLayouts::alphabetList();
    window.controls << SampleLayouts::list(QStringLiteral("JvPanel2"), QStringLiteral("TJvPanel"),
                                           QRect(100, 150, 200, 200), true);
    ControlEntry onPanel =
        SampleLayouts::picture(QStringLiteral("Image4"), QRect(10, 20, 16, 16), ControlRole::ArrowNext);
    onPanel.parent = QStringLiteral("JvPanel2");
    const QImage background = DefaultSkinPictures::draw(window, *window.control(QStringLiteral("Image1")));
    const QImage picture = DefaultSkinPictures::draw(window, onPanel);
    // The panel at 100, 150 plus the picture's 10, 20 puts its corner at 110, 170 in the window,
    // so the ground comes from there.
    QCOMPARE(picture.pixel(0, 0), background.pixel(110, 170));
}

void TestDefaultSkinPictures::smallWindowsGetAWholeBackground_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("a dialog") << QSize(315, 141);
    QTest::newRow("a narrow window") << QSize(200, 120);
    QTest::newRow("a test window") << QSize(400, 300);
}

// Windows smaller than the design's 800 x 600 still get a background of their own size,
// heading and caption included.
void TestDefaultSkinPictures::smallWindowsGetAWholeBackground()
{
    QFETCH(QSize, size);
    WindowLayout window{QStringLiteral("smallForm"), QStringLiteral("پنجره"), size, {}};
    const ControlEntry background =
        ControlEntry::picture(QStringLiteral("Image1"), QRect(QPoint(0, 0), size), ControlRole::Background);
    window.controls = {background};
    const QImage picture = DefaultSkinPictures::draw(window, background);
    QCOMPARE(picture.size(), size);
    // The centre and a point near the corner differ, so the background is not a single flat fill.
    QVERIFY(picture.pixelColor(size.width() / 2, size.height() / 2) != picture.pixelColor(2, 2));
}

void TestDefaultSkinPictures::slideShowIsNoStepArrow()
{
    // A real window layout, not a sample one.
    const WindowLayout viewer = WindowLayouts::photoPreviewForm();
    const ControlEntry slideShow = *viewer.control(QStringLiteral("Image2"));
    // Each button drawn on the slide show button's ground, so only the symbols differ.
    QList<QImage> pictures{DefaultSkinPictures::draw(viewer, slideShow)};
    for (const char *name : {"Image7", "Image8", "Image9"}) {
        ControlEntry other = *viewer.control(QString::fromLatin1(name));
        // The other buttons are moved onto the slide show button's bounds, so their ground is the
        // same.
        other.bounds = slideShow.bounds;
        pictures << DefaultSkinPictures::draw(viewer, other);
    }
    // Starting at 1, each other button is compared with the slide show picture at index 0.
    for (int i = 1; i < pictures.size(); ++i)
        QVERIFY2(differenceBox(pictures.first(), pictures.at(i), 90).width() >= 4,
                 "slide show drawn as another button");
}

void TestDefaultSkinPictures::symbolFollowsTheControlNotItsHint_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("otherHint");
    // Each hint the one another button's symbol used to be chosen by.
    QTest::newRow("slide show with the stop hint") << u"photoPreviewForm"_s << u"Image2"_s << u"توقف نمايش"_s;
    QTest::newRow("next photo with the previous hint") << u"photoPreviewForm"_s << u"Image7"_s << u"تصوير قبل"_s;
    QTest::newRow("search with the next page hint") << u"searchForm"_s << u"Image2"_s << u"نتایج بعدی"_s;
    // An empty hint must not change the symbol either.
    QTest::newRow("next page with no hint") << u"searchForm"_s << u"Image9"_s << QString();
}

void TestDefaultSkinPictures::symbolFollowsTheControlNotItsHint()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, otherHint);
    const WindowLayout layout =
        window == u"searchForm" ? WindowLayouts::searchForm() : WindowLayouts::photoPreviewForm();
    const ControlEntry entry = *layout.control(control);
    ControlEntry reworded = entry;
    reworded.hint = otherHint;
    // QImage equality compares pixels, so any change the hint causes fails the row.
    QCOMPARE(DefaultSkinPictures::draw(layout, reworded), DefaultSkinPictures::draw(layout, entry));
}

// Creates an application object before the tests run, which the geometry tests do without.
QTEST_MAIN(TestDefaultSkinPictures)
#include "TestDefaultSkinPictures.moc"
