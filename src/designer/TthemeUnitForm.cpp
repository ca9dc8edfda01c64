/*
 * Runs the skin designer for one program window and applies saved skins. load puts a window's
 * saved placements and skin pictures in place. start, allowed once a run, makes the window's
 * editable controls draggable through an application-wide event filter, with red resize handles,
 * an undo stack of bounds changes and a right-to-left popup menu. The filter sends keys to
 * FormKeyDown, handle events to nodeEvent and control events to controlEvent; clicks on the window
 * and its closing go to FormClick and FormClose. Saving writes every component's bounds, plus the
 * list colours picked, to the window's ini file.
 */
#include "designer/TthemeUnitForm.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QUndoCommand>
#include <QUndoStack>

#include "skin/DesignerHandles.h"
#include "skin/SkinIni.h"
#include "skin/SkinValues.h"
#include "store/LibraryError.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"
#include "widgets/RightToLeftMenuStyle.h"
#include "widgets/TitleListBox.h"

namespace {

// Skin pictures are stretched into controls no larger than a screen. A larger picture is
// decoded scaled down to about a 4K screen; one whose header claims more than any real
// picture has (a few bytes can claim 65535 x 65535) is refused before anything is allocated.
constexpr int maxDecodedSide = 4096;
// This is the pixel count of a 4K screen. Together with maxDecodedSide it limits both each side
// and the area of a decoded picture.
constexpr qint64 maxDecodedPixels = 3840 * 2160;
// A picture whose header claims more than this on either side is refused outright.
constexpr int maxPictureSide = 16384;

// naturalSize is the size the file declares, kept apart from image so that a picture decoded
// smaller still sizes its control to its full size.
struct SkinPicture
{
    QImage image;
    QSize naturalSize;
};

// Called with a valid size only.
QSize decodedSize(const QSize &natural)
{
    // shrink is the smallest of the two side limits and the area limit, and never above 1. Both
    // sides are scaled by it, which keeps the aspect ratio. Example: 8000 x 2000 gives 4096/8000 =
    // 0.512, against sqrt(8294400/16000000), about 0.72, so the picture is decoded at 4096 x 1024.
    const double width = natural.width();
    const double height = natural.height();
    const double shrink = std::min(
        {1.0, maxDecodedSide / width, maxDecodedSide / height, std::sqrt(double(maxDecodedPixels) / (width * height))});
    if (shrink >= 1.0)
        return natural;
    return QSize(std::max(1, int(width * shrink)), std::max(1, int(height * shrink)));
}

std::optional<SkinPicture> readSkinPicture(const QString &file)
{
    // Nothing is decoded when LibraryFile returns no bytes.
    const std::optional<QByteArray> bytes = LibraryFile::read(file, LibraryFile::Kind::Picture);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer);
    // size() reads only the header, so an oversized claim is caught before decoding allocates
    // anything. An invalid size has negative sides, passes the check and is decoded unscaled.
    const QSize natural = reader.size();
    if (natural.width() > maxPictureSide || natural.height() > maxPictureSide) {
        qWarning("Skin picture %s claims %d x %d pixels and is not read", qPrintable(file), natural.width(),
                 natural.height());
        return std::nullopt;
    }
    if (natural.isValid() && decodedSize(natural) != natural)
        reader.setScaledSize(decodedSize(natural));
    const QImage image = reader.read();
    if (image.isNull()) {
        qWarning("Skin picture %s cannot be read: %s", qPrintable(file), qPrintable(reader.errorString()));
        return std::nullopt;
    }
    // When the header gave no size, the decoded image's own size is used as the natural size.
    return SkinPicture{image, natural.isValid() ? natural : image.size()};
}

// A window's or control's ini section is its object name, so renaming a control leaves its saved
// placement unused.
QString sectionOf(const QWidget *widget)
{
    return widget->objectName();
}

// What the designer does to the single click of an editable kind.
enum class ClickInDesigner { Kept, MovedToDoubleClick, Dropped };

// handCursor sets the pointing cursor, autoSizeOff and stretched act only on a PictureControl, and
// click says what the designer does with the control's own single click.
struct EditableKind
{
    const char16_t *name;
    bool handCursor;
    bool autoSizeOff;
    bool stretched;
    ClickInDesigner click;
};

// Compared by exact kind name: a kind derived from one of these is not editable.
constexpr EditableKind editableKinds[] = {
    {u"TImage", true, true, true, ClickInDesigner::MovedToDoubleClick},
    {u"TEdit", true, true, false, ClickInDesigner::Kept},
    {u"TLabel", true, true, false, ClickInDesigner::Kept},
    {u"TListBox", true, false, false, ClickInDesigner::Kept},
    {u"TFCImage", false, false, false, ClickInDesigner::Kept},
    {u"TButton", true, false, false, ClickInDesigner::Dropped},
    {u"TCheckBox", true, false, false, ClickInDesigner::Kept},
    {u"TRadioButton", true, false, false, ClickInDesigner::Kept},
    {u"TJvRadioButton", true, false, false, ClickInDesigner::MovedToDoubleClick},
    {u"TTreeView", true, false, false, ClickInDesigner::Kept},
    {u"TBitBtn", true, false, false, ClickInDesigner::Dropped},
    {u"TSpeedButton", true, false, false, ClickInDesigner::MovedToDoubleClick},
    {u"TMemo", true, false, false, ClickInDesigner::Kept},
    {u"TPanel", true, false, false, ClickInDesigner::Kept},
    {u"TJvPanel", true, false, false, ClickInDesigner::Kept},
    {u"TJvListBox", true, false, false, ClickInDesigner::Kept},
    {u"TComboBox", true, false, false, ClickInDesigner::Kept},
};

// This is a linear search of the table by ProgramWindow::kindOf. A null result means the designer
// leaves the control alone.
const EditableKind *editableKind(const QWidget *control)
{
    const QString kind = ProgramWindow::kindOf(control);
    for (const EditableKind &editable : editableKinds) {
        if (kind == QStringView(editable.name))
            return &editable;
    }
    return nullptr;
}

// One finished move, resize or natural size: the control's bounds before and after.
class BoundsChange : public QUndoCommand
{
public:
    // placed runs after every undo or redo, so the designer can move its handles back onto the
    // control.
    BoundsChange(QWidget *control, const QRect &before, const QRect &after, std::function<void(QWidget *)> placed)
        : m_control(control),
          m_before(before),
          m_after(after),
          m_placed(std::move(placed))
    {
    }
    // The change is already on the window when it is pushed.
    void redo() override
    {
        // QUndoStack::push calls redo at once. That first call is skipped because the drag has
        // already put the control at m_after.
        if (!m_first)
            apply(m_after);
        m_first = false;
    }
    void undo() override { apply(m_before); }

private:
    void apply(const QRect &bounds)
    {
        // m_control is a QPointer, so once the control has been deleted, undo and redo do nothing.
        if (!m_control)
            return;
        m_control->setGeometry(bounds);
        m_placed(m_control);
    }

    QPointer<QWidget> m_control;
    QRect m_before;
    QRect m_after;
    std::function<void(QWidget *)> m_placed;
    bool m_first = true;
};

} // namespace

TthemeUnitForm::TthemeUnitForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("themeUnitForm"));
}

// Turns key preview on so the window's own key handler runs again, reads the placements and then
// applies a skin picture to each picture control not explicitly hidden. Hidden ones keep their
// picture.
void TthemeUnitForm::load(ProgramWindow *window)
{
    // The designed window's activation no longer applies the skin: it would put back what the
    // designer has moved and not yet saved.
    if (m_designing && window == m_skinTarget)
        return;
    m_skinTarget = window;
    window->setKeyPreview(true);
    // The base folder must be set before ReadControlPlacement, because iniFile builds the ini path
    // from it.
    m_skinBaseDir = SkinValues::skinBaseDir(window->context().executablePath, window->context().libraryFolder);
    ReadControlPlacement();
    for (QWidget *component : window->components()) {
        auto *picture = qobject_cast<PictureControl *>(component);
        if (picture && !picture->isHidden())
            applyPicture(picture);
    }
}

// If the control was auto-sizing, it is resized to the picture's natural size. Then every control,
// with a file or without one, is set to stretch with auto-size off. Last, the saved placement is
// applied again, so a size saved in the skin wins over the picture's natural size.
void TthemeUnitForm::applyPicture(PictureControl *control)
{
    const QString file = LibraryPaths::themePicture(m_skinBaseDir, m_skinTarget->windowName(), control->objectName());
    if (QFileInfo(file).isFile()) {
        // A broken skin picture must not end the program: the control keeps the picture it
        // has and the rest of the window is still skinned.
        if (const std::optional<SkinPicture> loaded = readSkinPicture(file)) {
            const bool sizesToPicture = control->autoSize();
            control->setPicture(loaded->image);
            if (sizesToPicture)
                control->resize(loaded->naturalSize);
        }
    }
    control->setAutoSize(false);
    control->setStretch(true);
    setObjectProperties(control);
}

// readPlacement is given the current bounds and may return nothing; in that case the window or
// control stays as it is.
void TthemeUnitForm::ReadControlPlacement()
{
    if (!m_skinTarget)
        return;
    const SkinIni ini(iniFile());
    ProgramWindow *window = m_skinTarget;
    if (const auto placement = ini.readPlacement(sectionOf(window), window->bounds()))
        window->placeFromSkin(*placement);
    for (QWidget *control : window->components()) {
        if (const auto placement = ini.readPlacement(sectionOf(control), control->geometry()))
            window->placeControlFromSkin(control, *placement);
        // Only the owner-drawn list kind itself takes a colour, not kinds derived from it.
        auto *list = qobject_cast<TitleListBox *>(control);
        if (list && ProgramWindow::kindOf(control) == u"TJvListBox") {
            // The colour is stored in the ini as an int and converted by SkinValues. A list
            // without a Color key keeps its colour.
            if (const std::optional<int> color = ini.readInt(sectionOf(control), QStringLiteral("Color")))
                list->setBackgroundColor(SkinValues::colorFromInt(*color));
        }
    }
}

// Only the control's saved placement is applied again here; colours and pictures are left alone.
void TthemeUnitForm::setObjectProperties(QWidget *control)
{
    if (!m_skinTarget || !control)
        return;
    const SkinIni ini(iniFile());
    if (const auto placement = ini.readPlacement(sectionOf(control), control->geometry()))
        m_skinTarget->placeControlFromSkin(control, *placement);
}

// Writes the bounds of the window and of every component, edited or not, plus every list colour
// picked since start. A LibraryError thrown here is caught and reported by N3Click.
void TthemeUnitForm::WriteControlPlacement()
{
    if (!m_skinTarget)
        return;
    SkinIni ini(iniFile());
    ini.writeBounds(sectionOf(m_skinTarget), m_skinTarget->bounds());
    for (const QWidget *control : m_skinTarget->components())
        ini.writeBounds(sectionOf(control), control->geometry());
    for (auto picked = m_listColors.cbegin(); picked != m_listColors.cend(); ++picked)
        ini.writeInt(sectionOf(picked.key()), QStringLiteral("Color"), SkinValues::intFromColor(picked.value()));
    ini.save();
}

// Needs m_skinTarget to be set.
QString TthemeUnitForm::iniFile() const
{
    return LibraryPaths::themeIni(m_skinBaseDir, m_skinTarget->windowName());
}

void TthemeUnitForm::start(ProgramWindow *window)
{
    if (m_designing) {
        // The handles and the replaced handlers belong to the first window for the whole run.
        Messages::warning(window,
                          QStringLiteral("طراح پوسته در اين اجرا يك بار باز شده است. براي طراحي پنجره "
                                         "ديگري برنامه را دوباره اجرا كنيد."));
        return;
    }
    // m_designing is set before anything else and never cleared. From then on, load ignores this
    // window, and start refuses any second call.
    m_designing = true;
    m_skinTarget = window;
    m_skinBaseDir = SkinValues::skinBaseDir(window->context().executablePath, window->context().libraryFolder);
    ReadControlPlacement();

    // The box is checked by default. When it is unchecked, pressing a control or a handle starts
    // no drag or resize, and typed characters pass through to the window.
    m_chkPositionRunTime = new QCheckBox(QStringLiteral("Allow moving and resizing"), this);
    m_chkPositionRunTime->setObjectName(QStringLiteral("chkPositionRunTime"));
    m_chkPositionRunTime->setChecked(true);
    m_undoStack = new QUndoStack(this);
    // Both the handles and the menu font come from m_skinTarget, so it must be set before these
    // calls.
    CreateNodes();
    CreatePopupMenu();

    // The window's own key handler is replaced by the designer's, which sees every key first.
    // One application-wide filter sees the window's keys before any control does, and the
    // mouse on the handles and the editable controls before their own handlers.
    window->setKeyPreview(false);
    qApp->installEventFilter(this);

    for (QWidget *control : window->components()) {
        // isVisible is false for every child of a hidden window. So while the window is not yet
        // shown, a control counts when it is not explicitly hidden.
        if (control->isVisible() || (!control->isHidden() && !window->isVisible()))
            makeEditable(control);
    }
}

// A scroll area's mouse events arrive at its viewport, so the viewport is mapped back to the
// control as well, and editableOf finds the control from either.
void TthemeUnitForm::makeEditable(QWidget *control)
{
    const EditableKind *kind = editableKind(control);
    if (!kind)
        return;
    m_editable.insert(control, control);
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(control))
        m_editable.insert(scrolled->viewport(), control);
    if (kind->handCursor)
        control->setCursor(Qt::PointingHandCursor);
    auto *picture = qobject_cast<PictureControl *>(control);
    if (picture && kind->autoSizeOff)
        picture->setAutoSize(false);
    if (picture && kind->stretched)
        picture->setStretch(true);
}

QWidget *TthemeUnitForm::editableOf(QObject *watched) const
{
    return m_editable.value(watched);
}

void TthemeUnitForm::CreateNodes()
{
    // The handles are DesignerHandles::count red squares on the designed window, hidden until a
    // control is selected. Each handle's index chooses its cursor, its place on the control and
    // the edges it resizes.
    for (int index = 0; index < DesignerHandles::count; ++index) {
        auto *node = new QWidget(m_skinTarget);
        node->setObjectName(QStringLiteral("Node%1").arg(index));
        node->setFixedSize(DesignerHandles::side, DesignerHandles::side);
        node->setAutoFillBackground(true);
        QPalette colors = node->palette();
        colors.setColor(QPalette::Window, Qt::red);
        node->setPalette(colors);
        node->setCursor(DesignerHandles::cursor(index));
        node->hide();
        m_nodes.append(node);
    }
}

// Handle places are computed in the control's parent's coordinates and mapped into the window when
// the control sits in a nested container. raise keeps the handles above the controls, and the
// handles are then shown.
void TthemeUnitForm::PositionNodes(QWidget *control)
{
    if (!control)
        return;
    QWidget *parent = control->parentWidget();
    for (int index = 0; index < m_nodes.size(); ++index) {
        const QPoint place = DesignerHandles::place(index, control->geometry());
        m_nodes[index]->move(parent == m_skinTarget ? place : parent->mapTo(m_skinTarget, place));
        m_nodes[index]->raise();
    }
    SetNodesVisible(true);
}

void TthemeUnitForm::SetNodesVisible(bool visible)
{
    for (QWidget *node : std::as_const(m_nodes))
        node->setVisible(visible);
}

void TthemeUnitForm::CreatePopupMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu->setLayoutDirection(Qt::RightToLeft);
    auto *menuStyle = new RightToLeftMenuStyle;
    // The style is parented to the menu so that it is deleted with the menu; QWidget::setStyle
    // does not take ownership.
    menuStyle->setParent(m_popupMenu);
    m_popupMenu->setStyle(menuStyle);
    // A popup is a window of its own and inherits no font from the designed window.
    m_popupMenu->setFont(m_skinTarget->font());
    const auto item = [this](const char *name, const QString &caption, std::function<void()> action) {
        QAction *added = m_popupMenu->addAction(caption);
        added->setObjectName(QString::fromLatin1(name));
        connect(added, &QAction::triggered, this,
                [this, action = std::move(action)] { m_skinTarget->guarded(action); });
        return added;
    };
    m_changePicture = item("N1", QStringLiteral("تغيير تصوير"), [this] { N1Click(); });
    item("N2", QStringLiteral("اندازه طبيعي"), [this] { N2Click(); });
    m_backgroundColor = item("N10", QStringLiteral("رنگ پس زمينه"), [this] { N10Click(); });
    item("N3", QStringLiteral("ذخيره تغييرات"), [this] { N3Click(); });
    item("N8", QStringLiteral("ذخيره با نام ..."), [this] { N8Click(); })->setVisible(false);
    item("N7", QStringLiteral("ذخيره و خروج"), [this] { N7Click(); });
    item("N6", QStringLiteral("خروج از برنامه"), [this] { N6Click(); });
}

// Called just before each popup. Change picture needs a selected PictureControl; background colour
// needs a colour picker and a selected list of exactly the TJvListBox kind.
void TthemeUnitForm::PopupMenu1Popup()
{
    m_changePicture->setEnabled(qobject_cast<PictureControl *>(m_selected.data()) != nullptr);
    m_backgroundColor->setEnabled(m_pickColor && colourableList());
}

// Installed on the whole application, so it sees every object's events. Key presses count only for
// widgets inside the visible designed window. swallowed starts true, so a key is eaten unless
// FormKeyDown runs and returns false.
bool TthemeUnitForm::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_designing)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_skinTarget || !m_skinTarget->isVisible())
            return false;
        bool swallowed = true;
        m_skinTarget->guarded([&] { swallowed = FormKeyDown(static_cast<QKeyEvent *>(event)); });
        return swallowed;
    }
    // Compared as objects: the filter also sees objects that are no widgets.
    const auto node =
        std::find_if(m_nodes.cbegin(), m_nodes.cend(), [watched](const QWidget *handle) { return handle == watched; });
    // Handles are checked before editable controls. Events of neither kind fall through to the
    // checks on the window itself.
    if (node != m_nodes.cend())
        return nodeEvent(int(node - m_nodes.cbegin()), event);
    if (QWidget *control = editableOf(watched))
        return controlEvent(control, event);
    if (watched == m_skinTarget) {
        // A press a control left alone comes on to the window: only one that began on the
        // window itself is a click on it.
        if (event->type() == QEvent::MouseButtonPress)
            m_windowPressed = !m_moving;
        else if (event->type() == QEvent::MouseButtonRelease && std::exchange(m_windowPressed, false))
            FormClick();
        else if (event->type() == QEvent::Close)
            FormClose();
    }
    return false;
}

// Press, move and release always drive the designer's drag, and the control's click kind decides
// whether the control sees them as well. For MovedToDoubleClick kinds, a double click becomes a
// click made in code. Context menus are always eaten, because the designer opens its own menu when
// the right button is released.
bool TthemeUnitForm::controlEvent(QWidget *control, QEvent *event)
{
    // Only editableOf leads here, and it maps only controls that editableKind accepted, so the
    // kind is never null.
    const ClickInDesigner click = editableKind(control)->click;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ControlMouseDown(control, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        ControlMouseMove(control, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        ControlMouseUp(control, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonDblClick:
        if (click == ClickInDesigner::MovedToDoubleClick) {
            m_skinTarget->guarded([control] {
                if (auto *picture = qobject_cast<PictureControl *>(control))
                    picture->click();
                else if (auto *button = qobject_cast<QAbstractButton *>(control))
                    button->click();
            });
            return true;
        }
        return click == ClickInDesigner::Dropped;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
    // A kept click still reaches the control; the others never see the button.
    return click != ClickInDesigner::Kept;
}

// Any mouse button selects the control and starts a drag, and the bounds at the press are kept for
// the undo entry. The cursor is tracked in global coordinates, so moving the control under the
// mouse does not upset the offset.
void TthemeUnitForm::ControlMouseDown(QWidget *control, QMouseEvent *event)
{
    if (!m_chkPositionRunTime->isChecked())
        return;
    m_selected = control;
    m_moving = true;
    m_lastCursor = event->globalPosition().toPoint();
    m_boundsAtPress = control->geometry();
    PositionNodes(control);
}

void TthemeUnitForm::ControlMouseMove(QWidget *control, QMouseEvent *event)
{
    if (!m_moving || control != m_selected)
        return;
    const QPoint cursor = event->globalPosition().toPoint();
    // The move cursor is set once per drag and removed by endDrag.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::SizeAllCursor);
    control->move(control->pos() + (cursor - m_lastCursor));
    m_lastCursor = cursor;
    PositionNodes(control);
}

// The drag ends before the menu opens, and the whole move becomes one undo entry. A right-button
// press and release without movement records nothing and opens the popup at the cursor.
void TthemeUnitForm::ControlMouseUp(QWidget *control, QMouseEvent *event)
{
    if (!m_moving)
        return;
    endDrag();
    m_moving = false;
    recordBounds(control, m_boundsAtPress);
    if (event->button() == Qt::RightButton) {
        PopupMenu1Popup();
        m_popupMenu->popup(event->globalPosition().toPoint());
    }
}

// Every mouse event on a handle is eaten. A resize needs a selected control and follows only the
// handle that was pressed. DesignerHandles::resized gets the cursor in the parent's coordinates,
// the same frame as the control's geometry.
bool TthemeUnitForm::nodeEvent(int index, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!m_chkPositionRunTime->isChecked() || !m_selected)
            return true;
        m_resizing = true;
        m_resizingNode = index;
        m_lastCursor = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        m_boundsAtPress = m_selected->geometry();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_resizing || index != m_resizingNode || !m_selected)
            return true;
        const QPoint cursor = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const QPoint inParent = m_selected->parentWidget()->mapFromGlobal(cursor);
        m_selected->setGeometry(DesignerHandles::resized(m_selected->geometry(), index, inParent));
        m_lastCursor = cursor;
        PositionNodes(m_selected);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_resizing) {
            endDrag();
            m_resizing = false;
            m_resizingNode = -1;
            recordBounds(m_selected, m_boundsAtPress);
        }
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Pops every override cursor on the stack, not just one.
void TthemeUnitForm::endDrag()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Unchanged bounds add no undo entry. The entry's callback moves the handles only if the changed
// control is still the selected one.
void TthemeUnitForm::recordBounds(QWidget *control, const QRect &before)
{
    if (!control || control->geometry() == before)
        return;
    m_undoStack->push(new BoundsChange(control, before, control->geometry(), [this](QWidget *placed) {
        if (placed == m_selected)
            PositionNodes(placed);
    }));
}

// Returns true to eat the key. The keypad modifier is ignored, so Ctrl+Z also works from the
// keypad; Ctrl+Shift+Z redoes and Ctrl+S saves. An arrow key nudges the selected control by one
// pixel, each press its own undo entry, and the key still reaches the window.
bool TthemeUnitForm::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Undo) || (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)) {
        m_undoStack->undo();
        return true;
    }
    if (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_undoStack->redo();
        return true;
    }
    if (event->key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
        N3Click();
        return true;
    }
    QPoint step;
    switch (event->key()) {
    // Escape hides the handles but keeps m_selected, so the arrow keys and the menu still act on
    // the last control.
    case Qt::Key_Escape:
        if (m_selected)
            SetNodesVisible(false);
        return false;
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        // Typed characters never reach the window's text boxes; Tab still moves the focus.
        return m_chkPositionRunTime->isChecked() && !event->text().isEmpty() && event->key() != Qt::Key_Tab
            && event->key() != Qt::Key_Backtab;
    }
    if (m_selected) {
        const QRect before = m_selected->geometry();
        m_selected->move(m_selected->pos() + step);
        PositionNodes(m_selected);
        recordBounds(m_selected, before);
    }
    return false;
}

void TthemeUnitForm::FormClick()
{
    SetNodesVisible(false);
}

// Closing the designed window saves. If the save fails, an error is shown and the window still
// closes, because the close event is never eaten.
void TthemeUnitForm::FormClose()
{
    N3Click();
}

// Returns whether the ini was written. On failure, the message gives the ini path with native
// separators.
bool TthemeUnitForm::N3Click()
{
    try {
        WriteControlPlacement();
        return true;
    } catch (const LibraryError &) {
        Messages::error(
            m_skinTarget,
            QStringLiteral(
                "پوسته ذخيره نشد: فايل «%1» نوشته نمي‌شود. پوشه theme را "
                "بررسي كنيد و دوباره ذخيره كنيد.")
                .arg(QDir::toNativeSeparators(iniFile())));
        return false;
    }
}

void TthemeUnitForm::N7Click()
{
    // A skin that could not be saved is not left behind by ending the program.
    if (N3Click())
        N6Click();
}

// m_endProgram, when set, comes first, then the navigator; quitting the application is the last
// choice.
void TthemeUnitForm::N6Click()
{
    if (m_endProgram)
        m_endProgram();
    else if (m_skinTarget->context().navigator)
        m_skinTarget->context().navigator->endProgram();
    else
        qApp->quit();
}

// Turning auto-size on and straight off again resizes the control to its picture once and leaves
// it stretching, like every skinned picture. The size change becomes one undo entry.
void TthemeUnitForm::N2Click()
{
    auto *picture = qobject_cast<PictureControl *>(m_selected.data());
    if (!picture)
        return;
    const QRect before = picture->geometry();
    picture->setAutoSize(true);
    picture->setStretch(true);
    picture->setAutoSize(false);
    PositionNodes(picture);
    recordBounds(picture, before);
}

void TthemeUnitForm::N1Click()
{
    auto *picture = qobject_cast<PictureControl *>(m_selected.data());
    if (!picture)
        return;
    const QString filter = QStringLiteral("JPEG Image File (*.jpg)");
    // m_choosePicture, when set, is used instead of the file dialog.
    const QString chosen = m_choosePicture ? m_choosePicture(m_skinTarget, filter)
                                           : QFileDialog::getOpenFileName(m_skinTarget, QString(), QString(), filter);
    if (chosen.isEmpty())
        return;
    const QImage image = QImageReader(chosen).read();
    if (image.isNull()) {
        Messages::warning(
            m_skinTarget,
            QStringLiteral("فايل «%1» تصوير خوانايي نيست؛ تصوير قبلي مي‌ماند.")
                .arg(QDir::toNativeSeparators(chosen)));
        return;
    }
    const QString suffix = QFileInfo(chosen).suffix();
    // The copy is named after the window and the control and keeps the chosen file's suffix. A
    // file chosen from that very path is not copied onto itself.
    const QString copy = m_skinBaseDir + QStringLiteral("/theme/") + m_skinTarget->windowName() + u'_'
        + picture->objectName() + (suffix.isEmpty() ? QString() : u'.' + suffix);
    // The picture is shown before the copy is made, so it stays on the window even when the copy
    // fails.
    picture->setPicture(image);
    if (QFileInfo(copy).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(chosen, copy)) {
            Messages::error(
                m_skinTarget,
                QStringLiteral(
                    "تصوير در پوسته ذخيره نشد: رونوشت «%1» ساخته نمي‌شود. "
                    "تصوير فقط روي پنجره ديده مي‌شود.")
                    .arg(QDir::toNativeSeparators(copy)));
        }
    }
    // The control is then sized to the new picture's natural size, as its own undo entry.
    N2Click();
}

void TthemeUnitForm::N8Click()
{
    const ProgramContext &context = m_skinTarget->context();
    // Does nothing without a navigator or a save-as window in the context.
    if (context.navigator && context.windows.saveAsForm)
        context.navigator->openModal(context.windows.saveAsForm);
}

TitleListBox *TthemeUnitForm::colourableList() const
{
    // Only the owner-drawn list kind itself takes a colour from the skin.
    auto *list = qobject_cast<TitleListBox *>(m_selected.data());
    return list && ProgramWindow::kindOf(list) == u"TJvListBox" ? list : nullptr;
}

// A cancelled or invalid colour changes nothing. A picked colour is shown at once and kept in
// m_listColors, so every later save writes it.
void TthemeUnitForm::N10Click()
{
    TitleListBox *list = colourableList();
    if (!list || !m_pickColor)
        return;
    const std::optional<QColor> picked = m_pickColor(m_skinTarget, list->backgroundColor());
    if (!picked || !picked->isValid())
        return;
    list->setBackgroundColor(*picked);
    m_listColors.insert(list, *picked);
}
