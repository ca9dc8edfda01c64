/*
 * Drives the skin designer, TthemeUnitForm, through real Qt Test mouse and key events on a small
 * test window. The tests cover selecting and dragging controls, resizing with the eight handle
 * widgets, nudging with the arrow keys, the right-to-left popup menu, saving placements to an INI
 * file in a temporary theme folder, changing pictures, and undo and redo. Before each test, init
 * builds a fresh folder, context, window and engine, records every message box in m_messages, and
 * replaces program end, picture choice and colour choice with stubs. It then starts the designer,
 * and cleanup tears everything down again. The helpers convert between a widget's own coordinates
 * and window coordinates, so each expected rectangle can be traced from the layout below.
 */
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "designer/TthemeUnitForm.h"
#include "skin/SkinIni.h"
#include "skin/WindowLayouts.h"
#include "store/LibraryPaths.h"
#include "widgets/Messages.h"
#include "widgets/PictureControl.h"
#include "widgets/PlaceholderWindow.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Serves both as the layout's name and as the base name of the INI file that iniPath builds, so
// saved sections are looked up under it.
const QString windowName = QStringLiteral("designTestForm");

// Wraps ControlEntry::of so a layout entry can also carry a role; entries without one get
// ControlRole::Other.
ControlEntry entry(const QString &name, const QString &kind, const QRect &bounds, ControlRole role = ControlRole::Other)
{
    ControlEntry control = ControlEntry::of(name, kind, bounds);
    control.role = role;
    return control;
}

// Image1 covers the whole 800 x 600 window as the background, and Image3 starts hidden. Image4
// sits in Panel1 at (10, 10) in panel coordinates, which is (430, 310) on the window because the
// panel is at (420, 300).
WindowLayout designLayout()
{
    WindowLayout layout;
    layout.name = windowName;
    layout.caption = QStringLiteral("آزمون طراح");
    layout.controls = {
        entry(u"Image1"_s, u"TImage"_s, QRect(0, 0, 800, 600), ControlRole::Background),
        entry(u"Image2"_s, u"TImage"_s, QRect(600, 100, 150, 30), ControlRole::Button),
        entry(u"Image3"_s, u"TImage"_s, QRect(600, 140, 150, 30), ControlRole::Button).hidden(),
        entry(u"JvListBox1"_s, u"TJvListBox"_s, QRect(100, 100, 300, 200)),
        entry(u"Edit1"_s, u"TEdit"_s, QRect(100, 320, 200, 24)),
        entry(u"Button1"_s, u"TButton"_s, QRect(100, 360, 80, 24)),
        entry(u"Panel1"_s, u"TJvPanel"_s, QRect(420, 300, 200, 150)),
        entry(u"Image4"_s, u"TImage"_s, QRect(10, 10, 60, 40), ControlRole::Picture).inside(u"Panel1"_s),
    };
    return layout;
}

// Counts picture clicks, button clicks and calls to its own key handler, so the tests can prove
// the designer keeps these from running while it is active.
class DesignTestWindow : public ProgramWindow
{
public:
    explicit DesignTestWindow(ProgramContext &context)
        : ProgramWindow(context, designLayout(), true)
    {
        build();
        // Only a double click reaches this handler while the designer runs, as clickActions
        // checks.
        onClick("Image2", [this] { ++pictureClicks; });
        connect(control<QPushButton>(u"Button1"_s), &QPushButton::clicked, this, [this] { ++buttonClicks; });
    }

    int pictureClicks = 0;
    int buttonClicks = 0;
    int ownKeys = 0;

    // Counts every call and returns false; escapeThenArrow expects the count to stay 0 while
    // designing.
    bool FormKeyDown(QKeyEvent *) override
    {
        ++ownKeys;
        return false;
    }

protected:
    // Supplies real editor widgets for the TEdit and TButton kinds, so typing and clicking can be
    // tried on them; it returns nullptr for every other kind.
    QWidget *createControl(const ControlEntry &control, QWidget *parent) override
    {
        if (control.kind == u"TEdit")
            return new QLineEdit(parent);
        if (control.kind == u"TButton")
            return new QPushButton(QStringLiteral("دكمه"), parent);
        return nullptr;
    }
};

// Builds a solid-colour picture that the tests save as the file the stub picture chooser hands
// back.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestSkinDesigner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressSelectsAndDragMoves_data();
    void pressSelectsAndDragMoves();
    void backgroundCanBeMoved();
    void handleResizes_data();
    void handleResizes();
    void resizeStopsAtOnePixel();
    void controlInPanelResizesInPanelCoordinates();
    void clickOnWindowHidesHandles();
    void escapeThenArrow();
    void typedCharactersAreSwallowed();
    void clickActions();
    void hiddenControlCannotBePressedButIsSaved();
    void contextMenu_data();
    void contextMenu();
    void saveByMenuAndCtrlS();
    void saveOnClose();
    void saveAndExit();
    void exitWithoutSaving();
    void failedSaveNamesFileAndGoesOn();
    void changePicture_data();
    void changePicture();
    void undecodablePictureIsRefused();
    void failedCopyIsReported();
    void naturalSize();
    void listColourIsSavedWithThePlacement();
    void undoAndRedo();
    void secondStartIsRefused();
    void roundTrip_data();
    void roundTrip();

private:
    // The temporary "theme" folder, created in init beside the executable path set there.
    QString themeDir() const { return m_dir->path() + u"/theme"_s; }
    // For example "<temp>/theme/designTestForm.ini", the file every save writes.
    QString iniPath() const { return themeDir() + u'/' + windowName + u".ini"_s; }
    QWidget *control(const QString &name) const { return m_window->component(name); }
    // Handle widget index 0 to 7 of the designer; start() requires all eight to begin hidden.
    QWidget *node(int index) const { return m_engine->node(index); }
    void start();
    // A press, a drag to the window point and a release, as a person does it.
    void drag(QWidget *widget, const QPoint &from, const QPoint &toInWindow, Qt::MouseButton button = Qt::LeftButton);
    void dragNode(int index, const QPoint &toInWindow);
    // The handles surround control: handle 0 on its top-left, handle 4 on its bottom-right.
    void verifyHandlesAround(QWidget *control);
    void openMenuOn(QWidget *control);
    void chooseMenuItem(const char *name);
    // Reads one section's placement from the INI file on disk, or returns an empty QRect when the
    // file places nothing for it.
    QRect saved(const QString &section) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<DesignTestWindow> m_window;
    std::unique_ptr<TthemeUnitForm> m_engine;
    // Every message shown through Messages, recorded in order by the answerer set in init.
    QList<Messages::Shown> m_messages;
    // Counts calls to the program-end callback, so ending the program can be checked without
    // leaving the test.
    int m_programEnds = 0;
    // The path the stub picture chooser returns; init sets it to empty and picture tests set it to
    // a file.
    QString m_chosenPicture;
};

void TestSkinDesigner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(u"theme"_s));
    m_context = std::make_unique<ProgramContext>();
    // The executable is placed directly in the temporary folder, so the "theme" folder created
    // just above sits beside it.
    m_context->executablePath = m_dir->path() + u"/ganjine"_s;
    m_context->libraryFolder = m_dir->path() + u"/library"_s;
    m_context->appDir = LibraryPaths::appDirFrom(m_context->libraryFolder);
    m_window = std::make_unique<DesignTestWindow>(*m_context);
    m_engine = std::make_unique<TthemeUnitForm>();
    m_messages.clear();
    m_programEnds = 0;
    m_chosenPicture.clear();
    // Each message is recorded and answered with true, so no dialog blocks the test.
    Messages::setAnswerer([this](const Messages::Shown &shown) {
        m_messages.append(shown);
        return true;
    });
    m_engine->setProgramEnd([this] { ++m_programEnds; });
    // The chooser ignores its arguments and returns whatever m_chosenPicture holds when the menu
    // item is chosen.
    m_engine->setPictureChooser([this](QWidget *, const QString &) { return m_chosenPicture; });
    // Returns an empty optional, standing for a cancelled colour choice, unless a test installs
    // another picker.
    m_engine->setColorPicker([](QWidget *, const QColor &) { return std::optional<QColor>(); });
    m_window->show();
    // The window must be exposed before the designer starts and before synthetic mouse events can
    // hit its children.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    start();
}

void TestSkinDesigner::cleanup()
{
    // The answerer is cleared first, so nothing shown during teardown appends to a list that
    // belongs to a finished test.
    Messages::setAnswerer({});
    // The engine is destroyed before the window it was started on, and the temporary folder goes
    // last.
    m_engine.reset();
    m_window.reset();
    m_context.reset();
    m_dir.reset();
}

void TestSkinDesigner::start()
{
    // Starting puts the designer on the window, with no control selected and every handle hidden.
    m_engine->start(m_window.get());
    QVERIFY(m_engine->isDesigning());
    for (int index = 0; index < 8; ++index)
        QVERIFY(!node(index)->isVisible());
}

void TestSkinDesigner::drag(QWidget *widget, const QPoint &from, const QPoint &toInWindow, Qt::MouseButton button)
{
    // Presses at from, in the widget's own coordinates; the target is then converted from window
    // coordinates for each move. For example, Image2 at (600, 100) pressed at (5, 5) starts at
    // (605, 105). Dragging to (505, 205) passes through (555, 155).
    QTest::mousePress(widget, button, {}, from);
    const QPoint start = widget->mapTo(m_window.get(), from);
    // Two steps, so the drag adds up the cursor's changes rather than jumping once.
    const QPoint middle = (start + toInWindow) / 2;
    QTest::mouseMove(widget, widget->mapFrom(m_window.get(), middle));
    QTest::mouseMove(widget, widget->mapFrom(m_window.get(), toInWindow));
    QTest::mouseRelease(widget, button, {}, widget->mapFrom(m_window.get(), toInWindow));
}

void TestSkinDesigner::dragNode(int index, const QPoint &toInWindow)
{
    QWidget *handle = node(index);
    QVERIFY(handle->isVisible());
    // Presses at (2, 2), inside the 5 x 5 handle.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 2));
    // The handle follows the edges, so every position is taken from where it is now.
    QTest::mouseMove(handle, handle->mapFrom(m_window.get(), toInWindow));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(m_window.get(), toInWindow));
}

void TestSkinDesigner::verifyHandlesAround(QWidget *target)
{
    // The target's rectangle in window coordinates. For a control inside a panel this adds the
    // panel's offset.
    const QRect onWindow(target->mapTo(m_window.get(), QPoint(0, 0)), target->size());
    for (int index = 0; index < 8; ++index) {
        QVERIFY(node(index)->isVisible());
        // For Image2 at (600, 100, 150, 30), handle 0 is at (600, 100) and handle 4 ends at the
        // bottom-right corner (749, 129).
        QCOMPARE(node(index)->size(), QSize(5, 5));
        QVERIFY2(onWindow.contains(node(index)->geometry()), qPrintable(node(index)->objectName()));
    }
    QCOMPARE(node(0)->pos(), onWindow.topLeft());
    QCOMPARE(node(4)->geometry().bottomRight(), onWindow.bottomRight());
    // The handles are drawn over everything.
    QCOMPARE(m_window->childAt(onWindow.topLeft() + QPoint(2, 2)), node(0));
}

void TestSkinDesigner::openMenuOn(QWidget *target)
{
    // A right press and release at (5, 5); the menu can appear after the event, so the check
    // retries until it is visible.
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(m_engine->PopupMenu1()->isVisible());
}

void TestSkinDesigner::chooseMenuItem(const char *name)
{
    QMenu *menu = m_engine->PopupMenu1();
    // Menu items are found by object name, and the item must be enabled to be clicked.
    auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // Waits for the menu to close, so that the chosen item's work has run before the test looks at
    // its effects.
    QTRY_VERIFY(!menu->isVisible());
}

QRect TestSkinDesigner::saved(const QString &section) const
{
    const SkinIni ini(iniPath());
    const auto placement = ini.readPlacement(section, QRect());
    // Converts the stored left, top, width and height into a rectangle; an empty one means the
    // file has no such section.
    return placement ? QRect(placement->left, placement->top, placement->width, placement->height) : QRect();
}

void TestSkinDesigner::pressSelectsAndDragMoves_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("left, picture") << Qt::LeftButton << u"Image2"_s;
    QTest::newRow("right, picture") << Qt::RightButton << u"Image2"_s;
    QTest::newRow("middle, picture") << Qt::MiddleButton << u"Image2"_s;
    QTest::newRow("left, list") << Qt::LeftButton << u"JvListBox1"_s;
    QTest::newRow("middle, text box") << Qt::MiddleButton << u"Edit1"_s;
    QTest::newRow("left, push button") << Qt::LeftButton << u"Button1"_s;
}

void TestSkinDesigner::pressSelectsAndDragMoves()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, name);
    QWidget *target = control(name);
    // A list is pressed on its rows, which are its viewport.
    QWidget *pressed = target->childAt(5, 5) ? target->childAt(5, 5) : target;
    const QRect before = target->geometry();

    // The press alone selects the control and draws the handles; no release or move is needed.
    QTest::mousePress(pressed, button, {}, QPoint(5, 5));
    QCOMPARE(m_engine->selectedControl(), target);
    verifyHandlesAround(target);
    QTest::mouseRelease(pressed, button, {}, QPoint(5, 5));
    // A press with a right or middle button may have opened the popup; it is hidden so the next
    // events reach the window.
    m_engine->PopupMenu1()->hide();

    // The target point is 37 pixels left of and 23 below the press point. For Image2, (605, 105)
    // becomes (568, 128) and its bounds become (563, 123, 150, 30).
    drag(pressed, QPoint(5, 5), pressed->mapTo(m_window.get(), QPoint(5, 5)) + QPoint(-37, 23), button);
    m_engine->PopupMenu1()->hide();
    QCOMPARE(target->geometry(), before.translated(-37, 23));
    verifyHandlesAround(target);
    // No override cursor may be left behind after the drag.
    QVERIFY(!QApplication::overrideCursor());
}

void TestSkinDesigner::backgroundCanBeMoved()
{
    // At (50, 550) only the background lies under the point, since every other control is
    // elsewhere.
    QWidget *background = m_window->childAt(50, 550);
    QCOMPARE(background, control(u"Image1"_s));
    // The drag adds (+10, -20), so the background moves from (0, 0) to (10, -20) and keeps its 800
    // x 600 size.
    drag(background, QPoint(50, 550), QPoint(60, 530));
    QCOMPARE(m_engine->selectedControl(), background);
    QCOMPARE(background->geometry(), QRect(10, -20, 800, 600));
}

void TestSkinDesigner::handleResizes_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    // Image2 is at (600, 100), 150 x 30: bottom-right corner (750, 130).
    QTest::newRow("5 down: only the height") << 5 << QPoint(10, 170) << QRect(600, 100, 150, 70);
    // Moving the bottom edge up to y 115 leaves a height of 15.
    QTest::newRow("5 up: only the height") << 5 << QPoint(790, 115) << QRect(600, 100, 150, 15);
    // Handle 0 moves the top-left corner to (580, 90) and keeps (750, 130). That gives 750 - 580 =
    // 170 by 130 - 90 = 40.
    QTest::newRow("0 keeps the bottom-right corner") << 0 << QPoint(580, 90) << QRect(580, 90, 170, 40);
    // Handle 3 follows only the right edge: 700 - 600 = 100 wide, with the height unchanged.
    QTest::newRow("3 only the width") << 3 << QPoint(700, 500) << QRect(600, 100, 100, 30);
    // Handle 6 moves the left edge to 620, giving 750 - 620 = 130 wide, and the bottom edge to
    // 140, giving 140 - 100 = 40 high.
    QTest::newRow("6 left and bottom") << 6 << QPoint(620, 140) << QRect(620, 100, 130, 40);
}

void TestSkinDesigner::handleResizes()
{
    QFETCH(int, handle);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    QWidget *picture = control(u"Image2"_s);
    // A click selects the picture, which makes the handles visible for dragNode.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));

    dragNode(handle, to);

    QCOMPARE(picture->geometry(), expected);
    verifyHandlesAround(picture);
}

void TestSkinDesigner::resizeStopsAtOnePixel()
{
    QWidget *picture = control(u"Image2"_s);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    // Dragging the bottom-right handle above and left of the top-left corner leaves a 1 x 1
    // control at the same position.
    dragNode(4, QPoint(100, 20));
    QCOMPARE(picture->geometry(), QRect(600, 100, 1, 1));
    // Dragging the top-left handle past the bottom-right corner is stopped at 1 x 1 as well, and
    // the top-left stays at (600, 100).
    dragNode(0, QPoint(700, 300));
    QCOMPARE(picture->geometry(), QRect(600, 100, 1, 1));
}

void TestSkinDesigner::controlInPanelResizesInPanelCoordinates()
{
    QWidget *inPanel = control(u"Image4"_s);
    QTest::mouseClick(inPanel, Qt::LeftButton, {}, QPoint(5, 5));
    // The handles sit at (430, 310) on the window, while Image4 itself is at (10, 10) in Panel1.
    QCOMPARE(node(0)->pos(), QPoint(430, 310));
    verifyHandlesAround(inPanel);

    // (520, 380) on the window is (100, 80) in the panel, so the control becomes 100 - 10 = 90 by
    // 80 - 10 = 70.
    dragNode(4, QPoint(520, 380));

    QCOMPARE(inPanel->geometry(), QRect(10, 10, 90, 70));
    // Resizing must not move the control out of its panel.
    QCOMPARE(inPanel->parentWidget(), control(u"Panel1"_s));
    verifyHandlesAround(inPanel);
}

void TestSkinDesigner::clickOnWindowHidesHandles()
{
    QWidget *picture = control(u"Image2"_s);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(node(0)->isVisible());
    // The background covers the window; with it gone, a click lands on the window itself.
    control(u"Image1"_s)->hide();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(50, 550));
    // A click on the window hides the handles but keeps the selection, as the check below shows.
    QVERIFY(!node(0)->isVisible());
    QCOMPARE(m_engine->selectedControl(), picture);
}

void TestSkinDesigner::escapeThenArrow()
{
    QWidget *picture = control(u"Image2"_s);
    // With nothing selected the keys move nothing.
    QTest::keyClick(m_window.get(), Qt::Key_Left);
    QCOMPARE(picture->pos(), QPoint(600, 100));

    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    // Escape hides every handle while the picture stays selected.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    for (int index = 0; index < 8; ++index)
        QVERIFY(!node(index)->isVisible());
    QCOMPARE(m_engine->selectedControl(), picture);

    QTest::keyClick(m_window.get(), Qt::Key_Left);
    // After Escape, an arrow still moves the selection by one pixel and draws the handles again.
    QCOMPARE(picture->pos(), QPoint(599, 100));
    verifyHandlesAround(picture);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Up);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    // From (599, 100): two Downs and one Up give y 101, and two Rights give x 601.
    QCOMPARE(picture->pos(), QPoint(601, 101));
    // The window's own key handler is replaced by the designer's.
    QCOMPARE(m_window->ownKeys, 0);
}

void TestSkinDesigner::typedCharactersAreSwallowed()
{
    auto *edit = m_window->control<QLineEdit>(u"Edit1"_s);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Letters and Backspace typed into the edit box are swallowed while designing, so its text
    // stays empty.
    QTest::keyClicks(edit, u"abc"_s);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());

    // The arrows still reach the focused control: the cursor moves in a box with text.
    edit->setText(u"xyz"_s);
    edit->setCursorPosition(3);
    QTest::mouseClick(control(u"Image2"_s), Qt::LeftButton, {}, QPoint(5, 5));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->cursorPosition(), 2);
    // The same Left key that moved the edit cursor has also nudged the selected picture from 600
    // to 599.
    QCOMPARE(control(u"Image2"_s)->pos(), QPoint(599, 100));
}

void TestSkinDesigner::clickActions()
{
    QWidget *picture = control(u"Image2"_s);
    // A single click only selects the picture; the window's click handler is not run.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_window->pictureClicks, 0);
    // A double click runs the window's handler exactly once.
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_window->pictureClicks, 1);

    QWidget *button = control(u"Button1"_s);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(button, Qt::Key_Space);
    // The push button's clicked signal never fires, not on a click, a double click or Space, yet
    // the button becomes the selection.
    QCOMPARE(m_window->buttonClicks, 0);
    QCOMPARE(m_engine->selectedControl(), button);
}

void TestSkinDesigner::hiddenControlCannotBePressedButIsSaved()
{
    QWidget *hidden = control(u"Image3"_s);
    // A hidden control is not under its point at (610, 150), so a press there cannot reach it.
    QVERIFY(m_window->childAt(610, 150) != hidden);
    // Shown later, it still is no editable control.
    hidden->show();
    QTest::mousePress(hidden, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(m_engine->selectedControl() != hidden);
    QVERIFY(!node(0)->isVisible());
    hidden->hide();

    // Ctrl+S still writes the hidden control's designed bounds.
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved(u"Image3"_s), QRect(600, 140, 150, 30));
}

void TestSkinDesigner::contextMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changePicture");
    QTest::newRow("picture") << u"Image2"_s << true;
    QTest::newRow("list") << u"JvListBox1"_s << false;
    QTest::newRow("panel") << u"Panel1"_s << false;
}

void TestSkinDesigner::contextMenu()
{
    QFETCH(QString, name);
    QFETCH(bool, changePicture);
    QWidget *target = control(name);
    // A list is pressed on its viewport child, but a picture child is a control of its own, so the
    // container itself is pressed then.
    QWidget *pressed = target->childAt(5, 5) && !qobject_cast<PictureControl *>(target->childAt(5, 5))
        ? target->childAt(5, 5)
        : target;
    openMenuOn(pressed);
    QMenu *menu = m_engine->PopupMenu1();
    // The menu is laid out right to left.
    QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_engine->selectedControl(), target);
    QStringList shown;
    for (QAction *action : menu->actions()) {
        if (action->isVisible())
            shown << action->text();
    }
    // The same six visible items appear in this order, whichever control was pressed.
    QCOMPARE(shown,
             QStringList({u"تغيير تصوير"_s, u"اندازه طبيعي"_s, u"رنگ پس زمينه"_s, u"ذخيره تغييرات"_s, u"ذخيره و خروج"_s,
                          u"خروج از برنامه"_s}));
    QCOMPARE(menu->findChild<QAction *>(u"N1"_s)->isEnabled(), changePicture);
    QCOMPARE(menu->findChild<QAction *>(u"N10"_s)->isEnabled(), name == u"JvListBox1");
    menu->hide();
}

void TestSkinDesigner::saveByMenuAndCtrlS()
{
    // Pressing at (5, 5) and releasing at (505, 205) puts Image2 at (500, 200).
    drag(control(u"Image2"_s), QPoint(5, 5), QPoint(505, 205));
    openMenuOn(control(u"Image2"_s));
    chooseMenuItem("N3");
    QCOMPARE(saved(u"Image2"_s), QRect(500, 200, 150, 30));
    // The save also writes the window's own section with its bounds, and it writes Image4 in panel
    // coordinates.
    QCOMPARE(saved(windowName), m_window->bounds());
    QCOMPARE(saved(u"Image4"_s), QRect(10, 10, 60, 40));

    QTest::keyClick(m_window.get(), Qt::Key_Up);
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    // One Up nudge, then Ctrl+S, rewrites the section with top 199.
    QCOMPARE(saved(u"Image2"_s), QRect(500, 199, 150, 30));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_programEnds, 0);
}

void TestSkinDesigner::saveOnClose()
{
    drag(control(u"Image2"_s), QPoint(5, 5), QPoint(505, 205));
    // Dragging alone writes nothing; the file first appears when the window is closed.
    QVERIFY(!QFile::exists(iniPath()));
    m_window->close();
    QCOMPARE(saved(u"Image2"_s), QRect(500, 200, 150, 30));
}

void TestSkinDesigner::saveAndExit()
{
    drag(control(u"Image2"_s), QPoint(5, 5), QPoint(505, 205));
    openMenuOn(control(u"Image2"_s));
    // The item named N7 writes the skin and then calls the program-end stub once.
    chooseMenuItem("N7");
    QCOMPARE(saved(u"Image2"_s), QRect(500, 200, 150, 30));
    QCOMPARE(m_programEnds, 1);
}

void TestSkinDesigner::exitWithoutSaving()
{
    drag(control(u"Image2"_s), QPoint(5, 5), QPoint(505, 205));
    openMenuOn(control(u"Image2"_s));
    // The item named N6 ends the program without writing anything, so the INI file never appears.
    chooseMenuItem("N6");
    QCOMPARE(m_programEnds, 1);
    QVERIFY(!QFile::exists(iniPath()));
}

void TestSkinDesigner::failedSaveNamesFileAndGoesOn()
{
    // Without the theme folder the write cannot succeed.
    QVERIFY(QDir(themeDir()).removeRecursively());
    QTest::mouseClick(control(u"Image2"_s), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_messages.size(), 1);
    // The message names the INI path in native separators.
    QVERIFY2(m_messages[0].text.contains(QDir::toNativeSeparators(iniPath())), qPrintable(m_messages[0].text));
    QVERIFY(m_messages[0].text.contains(u"ذخيره نشد"_s));

    // Save and exit does not end the program with the skin unsaved.
    openMenuOn(control(u"Image2"_s));
    chooseMenuItem("N7");
    // The failed write shows a second message, and the program is not ended.
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_programEnds, 0);

    // The designer goes on, and saves once the folder is back.
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QCOMPARE(control(u"Image2"_s)->pos(), QPoint(601, 100));
    QVERIFY(QDir(m_dir->path()).mkdir(u"theme"_s));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved(u"Image2"_s), QRect(601, 100, 150, 30));
    QCOMPARE(m_messages.size(), 2);
    // Nothing but the INI file is left in the folder: the temporary file was renamed.
    QCOMPARE(QDir(themeDir()).entryList(QDir::Files | QDir::Hidden), QStringList(windowName + u".ini"_s));
}

void TestSkinDesigner::changePicture_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("stored");
    // The stored name is the window name, an underscore, the control name and the chosen file's
    // last extension with its case kept. "a.b.jpg" therefore gives ".jpg".
    QTest::newRow("png keeps its extension") << u"cover.png"_s << QByteArray("PNG") << u"designTestForm_Image2.png"_s;
    QTest::newRow("upper-case JPG") << u"PHOTO.JPG"_s << QByteArray("JPG") << u"designTestForm_Image2.JPG"_s;
    QTest::newRow("jpg") << u"a.b.jpg"_s << QByteArray("JPG") << u"designTestForm_Image2.jpg"_s;
}

void TestSkinDesigner::changePicture()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, format);
    QFETCH(QString, stored);
    m_chosenPicture = m_dir->path() + u'/' + chosen;
    // Writes a 64 x 48 picture where the stub chooser will point.
    QVERIFY(filled(QSize(64, 48), Qt::blue).save(m_chosenPicture, format.constData()));

    openMenuOn(control(u"Image2"_s));
    chooseMenuItem("N1");

    QVERIFY(QFile::exists(themeDir() + u'/' + stored));
    // The copy is the only file in the theme folder; no INI file is written by changing a picture.
    QCOMPARE(QDir(themeDir()).entryList(QDir::Files), QStringList(stored));
    auto *picture = m_window->picture(u"Image2"_s);
    QCOMPARE(picture->picture().size(), QSize(64, 48));
    // Natural size follows.
    QCOMPARE(picture->geometry(), QRect(600, 100, 64, 48));
    verifyHandlesAround(picture);
    QVERIFY(m_messages.isEmpty());
}

void TestSkinDesigner::undecodablePictureIsRefused()
{
    m_chosenPicture = m_dir->path() + u"/broken.jpg"_s;
    QFile broken(m_chosenPicture);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Bytes that no image reader can decode.
    broken.write("not a picture at all");
    broken.close();
    auto *picture = m_window->picture(u"Image2"_s);
    const QImage before = picture->picture();

    openMenuOn(picture);
    chooseMenuItem("N1");

    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].text.contains(QDir::toNativeSeparators(m_chosenPicture)));
    // The refused file leaves the picture, its bounds and the theme folder as they were.
    QCOMPARE(picture->picture(), before);
    QCOMPARE(picture->geometry(), QRect(600, 100, 150, 30));
    QVERIFY(QDir(themeDir()).entryList(QDir::Files).isEmpty());
}

void TestSkinDesigner::failedCopyIsReported()
{
    m_chosenPicture = m_dir->path() + u"/cover.png"_s;
    QVERIFY(filled(QSize(20, 10), Qt::green).save(m_chosenPicture, "PNG"));
    // A folder where the copy should go: neither removed nor overwritten by a file copy.
    const QString copy = themeDir() + u"/designTestForm_Image2.png"_s;
    // A folder with the copy's name makes copying the file there fail.
    QVERIFY(QDir().mkdir(copy));

    openMenuOn(control(u"Image2"_s));
    chooseMenuItem("N1");

    QCOMPARE(m_messages.size(), 1);
    // The message names the destination that could not be written.
    QVERIFY2(m_messages[0].text.contains(QDir::toNativeSeparators(copy)), qPrintable(m_messages[0].text));
    // The picture still shows on the window.
    QCOMPARE(m_window->picture(u"Image2"_s)->picture().size(), QSize(20, 10));
}

void TestSkinDesigner::naturalSize()
{
    auto *picture = m_window->picture(u"Image4"_s);
    // Sets a 33 x 22 picture directly on Image4 inside the panel.
    picture->setPicture(filled(QSize(33, 22), Qt::red));
    openMenuOn(picture);
    chooseMenuItem("N2");
    // The item named N2 sizes the control to its picture, keeps its panel position (10, 10), turns
    // stretching on and auto-size off.
    QCOMPARE(picture->geometry(), QRect(10, 10, 33, 22));
    QVERIFY(picture->stretch());
    QVERIFY(!picture->autoSize());
    verifyHandlesAround(picture);
}

void TestSkinDesigner::listColourIsSavedWithThePlacement()
{
    auto *list = m_window->control<TitleListBox>(u"JvListBox1"_s);
    // This picker always answers with the colour (0x11, 0x22, 0x33).
    m_engine->setColorPicker([](QWidget *, const QColor &) { return std::optional<QColor>(QColor(0x11, 0x22, 0x33)); });
    openMenuOn(list->viewport());
    chooseMenuItem("N10");
    QCOMPARE(list->backgroundColor(), QColor(0x11, 0x22, 0x33));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    const SkinIni ini(iniPath());
    // The colour is stored with red in the low byte: 0x11 red, 0x22 green and 0x33 blue give
    // 0x332211.
    QCOMPARE(ini.readInt(u"JvListBox1"_s, u"Color"_s), std::optional<int>(0x332211));
    // The placement section is written alongside the colour.
    QCOMPARE(saved(u"JvListBox1"_s), QRect(100, 100, 300, 200));

    // A cancelled choice changes nothing.
    m_engine->setColorPicker([](QWidget *, const QColor &) { return std::optional<QColor>(); });
    openMenuOn(list->viewport());
    chooseMenuItem("N10");
    QCOMPARE(list->backgroundColor(), QColor(0x11, 0x22, 0x33));
}

void TestSkinDesigner::undoAndRedo()
{
    QWidget *picture = control(u"Image2"_s);
    // Three undoable steps follow. The drag gives (500, 200, 150, 30), handle 4 to (560, 260)
    // gives 60 x 60, and Left gives x 499.
    drag(picture, QPoint(5, 5), QPoint(505, 205));
    dragNode(4, QPoint(560, 260));
    QTest::keyClick(m_window.get(), Qt::Key_Left);
    QCOMPARE(picture->geometry(), QRect(499, 200, 60, 60));

    // Each Ctrl+Z reverses one step, latest first.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(picture->geometry(), QRect(500, 200, 60, 60));
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(picture->geometry(), QRect(500, 200, 150, 30));
    verifyHandlesAround(picture);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(picture->geometry(), QRect(600, 100, 150, 30));
    // Nothing before the designer started.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(picture->geometry(), QRect(600, 100, 150, 30));

    // Ctrl+Shift+Z redoes the steps in their original order.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(picture->geometry(), QRect(500, 200, 150, 30));
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(picture->geometry(), QRect(500, 200, 60, 60));
    // A press without a move is no step.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    // The stack still holds the three steps after the redos and the plain click.
    QCOMPARE(m_engine->undoStack()->count(), 3);
}

void TestSkinDesigner::secondStartIsRefused()
{
    QWidget *picture = control(u"Image2"_s);
    // A second start on the same window is refused with one message.
    m_engine->start(m_window.get());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].text.contains(u"يك بار"_s));
    // Only one set of handles exists; the second start created none.
    QCOMPARE(m_window->findChildren<QWidget *>(u"Node0"_s).size(), 1);
    // The first entry goes on working.
    drag(picture, QPoint(5, 5), QPoint(505, 205));
    QCOMPARE(picture->pos(), QPoint(500, 200));
}

// Gathers every layout that is skinned in the program, so roundTrip covers all of them.
QList<WindowLayout> everyLayout()
{
    return WindowLayouts::skinnedWindows();
}

void TestSkinDesigner::roundTrip_data()
{
    QTest::addColumn<int>("index");
    const QList<WindowLayout> layouts = everyLayout();
    // Adds one row per layout, named after that layout.
    for (int index = 0; index < layouts.size(); ++index)
        QTest::newRow(qPrintable(layouts[index].name)) << index;
}

void TestSkinDesigner::roundTrip()
{
    QFETCH(int, index);
    const WindowLayout layout = everyLayout().at(index);
    // The third constructor argument is set when the layout is 800 x 600.
    const bool fullSize = layout.size == QSize(800, 600);
    PlaceholderWindow designed(*m_context, layout, fullSize);
    designed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designed));
    TthemeUnitForm designer;
    designer.start(&designed);

    // Every control the designer can take is pressed and nudged with the keys; the rest (hidden
    // controls, kinds it does not edit) keep their place or are moved by hand, and are saved too.
    QHash<QString, QRect> leftAt;
    int nudged = 0;
    for (QWidget *component : designed.components()) {
        if (component->isVisible()) {
            // Only visible controls can be pressed, at (1, 1) inside each.
            QTest::mousePress(component, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseRelease(component, Qt::LeftButton, {}, QPoint(1, 1));
        }
        if (designer.selectedControl() == component) {
            const QPoint before = component->pos();
            // One Right and two Downs move a control the designer took by (1, 2).
            QTest::keyClick(&designed, Qt::Key_Right);
            QTest::keyClick(&designed, Qt::Key_Down);
            QTest::keyClick(&designed, Qt::Key_Down);
            QCOMPARE(component->pos(), before + QPoint(1, 2));
            ++nudged;
        } else if (component->width() > 2 && component->height() > 2) {
            component->setGeometry(component->geometry().adjusted(1, 1, 0, 0));
        }
        // Records every control's final bounds, whether nudged, moved by hand or left alone.
        leftAt.insert(component->objectName(), component->geometry());
    }
    // At least one control per layout must have been taken by the designer.
    QVERIFY(nudged > 0);
    const QRect windowBounds = designed.bounds();
    QTest::keyClick(&designed, Qt::Key_S, Qt::ControlModifier);
    // Saving must show no message.
    QVERIFY(m_messages.isEmpty());

    PlaceholderWindow reread(*m_context, layout, fullSize);
    TthemeUnitForm engine;
    // A fresh window built from the same layout, with the skin loaded, must show every control
    // where the first one left it.
    engine.load(&reread);
    QCOMPARE(reread.bounds(), windowBounds);
    for (QWidget *component : reread.components())
        QCOMPARE(component->geometry(), leftAt.value(component->objectName()));
}

QTEST_MAIN(TestSkinDesigner)
#include "TestSkinDesigner.moc"
