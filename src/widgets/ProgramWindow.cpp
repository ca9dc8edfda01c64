#include "widgets/ProgramWindow.h"

#include <climits>

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "logic/ReadingOrder.h"
#include "skin/DefaultSkinPictures.h"
#include "widgets/CurrentFailure.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/Navigator.h"
#include "widgets/NumberRunLabel.h"
#include "widgets/PairedList.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/TitleListBox.h"
#include "widgets/WindowButtons.h"
#include "widgets/WindowPlacement.h"

namespace {
const char *kindProperty = "kind";

bool isPictureKind(const QString &kind)
{
    return kind == u"TImage" || kind == u"TJvImage";
}

bool isButtonRole(ControlRole role)
{
    return role != ControlRole::Background && role != ControlRole::Picture && role != ControlRole::Other;
}

bool isWindowButton(ControlRole role)
{
    return role == ControlRole::Minimize || role == ControlRole::Maximize || role == ControlRole::Home
        || role == ControlRole::Exit;
}

// What a screen reader says: the name the layout gives, else the button's label or hint; and
// what the control is for. A label's name is its text, which changes, so a label is named
// only by the layout.
void describeForScreenReaders(QWidget *control, const ControlEntry &entry)
{
    QString name = entry.accessibleName;
    if (name.isEmpty() && entry.kind != u"TLabel")
        name = entry.label.isEmpty() ? entry.hint : entry.label;
    if (!name.isEmpty())
        control->setAccessibleName(name);

    QString description = entry.accessibleDescription;
    if (description.isEmpty() && entry.hint != name)
        description = entry.hint;
    if (description.isEmpty()) {
        switch (entry.role) {
        case ControlRole::ArrowPrevious:
        case ControlRole::ArrowNext:
            description = QStringLiteral("با نگه داشتن، پیوسته می‌رود");
            break;
        case ControlRole::Minimize:
        case ControlRole::Maximize:
        case ControlRole::Home:
        case ControlRole::Exit:
            description = QStringLiteral("دکمه پنجره");
            break;
        case ControlRole::Button:
            description = QStringLiteral("دکمه");
            break;
        default:
            break;
        }
    }
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}
} // namespace

ProgramWindow::ProgramWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize)
    : QWidget(nullptr),
      m_context(context),
      m_layout(layout),
      m_fullSize(fullSize)
{
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    if (fullSize) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(layout.size);
    } else {
        setWindowFlags(Qt::Dialog);
        resize(layout.size);
    }
    m_bounds = QRect(QPoint(0, 0), layout.size);
}

void ProgramWindow::build()
{
    for (const ControlEntry &entry : m_layout.controls) {
        QWidget *parent = entry.parent.isEmpty() ? this : component(entry.parent);
        QWidget *control = makeControl(entry, parent ? parent : this);
        control->setGeometry(entry.bounds);
        control->setVisible(entry.visible && entry.kind != u"TListBox");
        if (!entry.hint.isEmpty())
            control->setToolTip(entry.hint);
        describeForScreenReaders(control, entry);
        registerControl(control, entry.name, entry.kind);
    }
    orderFocusForReading();
    connectButton("minimize_icon", &ProgramWindow::minimize_iconClick);
    connectButton("maximize_icon", &ProgramWindow::maximize_iconClick);
    connectButton("home_icon", &ProgramWindow::home_iconClick);
    connectButton("exit_icon", &ProgramWindow::exit_iconClick);
}

// Tab goes the way the window is read, right to left; the window buttons of the title row
// come last, so the focus a window hands out first is on its own content. Run again when a
// control has made the widgets it hands its focus to.
void ProgramWindow::orderFocusForReading()
{
    QList<QList<QWidget *>> content; // a control, or the widgets inside it that take its focus
    QList<QRect> places;
    QList<QWidget *> windowButtons;
    for (const ControlEntry &entry : m_layout.controls) {
        QWidget *control = component(entry.name);
        if (!control)
            continue;
        // A control that hands its focus to widgets inside it (the page's web view, which may
        // make more than one) is reached through them.
        const bool handsFocusOn = control->focusProxy() && control->isAncestorOf(control->focusProxy());
        QList<QWidget *> stops;
        if (handsFocusOn) {
            for (QWidget *inner : control->findChildren<QWidget *>()) {
                if (inner->focusPolicy() & Qt::TabFocus)
                    stops.append(inner);
            }
        } else if (control->focusPolicy() & Qt::TabFocus) {
            stops.append(control);
        }
        if (stops.isEmpty())
            continue;
        if (isWindowButton(entry.role)) {
            windowButtons += stops;
            continue;
        }
        content.append(stops);
        places.append(QRect(control->mapTo(this, QPoint(0, 0)), control->size()));
    }
    QList<QWidget *> chain;
    for (const int index : ReadingOrder::order(places))
        chain += content.at(index);
    chain += windowButtons;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    m_readingChain.clear();
    for (QWidget *stop : std::as_const(chain))
        m_readingChain.append(stop);
}

// Tab and Shift+Tab walk the reading order round, from the last stop to the first. Qt's own
// walk would also stop at every widget that hands its focus on to a stop (the page's view and
// the engine's widgets around the one that draws), wherever the focus chain keeps it: after
// the last window button that was the page once more. Focus outside the reading order (the
// find bar) is Qt's to move.
bool ProgramWindow::focusNextPrevChild(bool next)
{
    const qsizetype at = m_readingChain.indexOf(focusWidget());
    const qsizetype count = m_readingChain.size();
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    for (qsizetype step = 1; step < count; ++step) {
        QWidget *stop = m_readingChain.at((at + (next ? step : count - step)) % count);
        if (stop && stop->isVisibleTo(this) && stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus)) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

// Not every layout has every window button.
void ProgramWindow::connectButton(const char *name, void (ProgramWindow::*handler)())
{
    if (picture(QString::fromLatin1(name)))
        onClick(name, handler);
}

void ProgramWindow::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        const QString message = CurrentFailure::message(QStringLiteral("Unknown failure in %1").arg(windowName()));
        if (m_context.failureHandler)
            m_context.failureHandler(message);
        else
            qWarning().noquote() << message;
    }
}

void ProgramWindow::onClick(const char *name, std::function<void()> handler)
{
    PictureControl *button = picture(QString::fromLatin1(name));
    Q_ASSERT_X(button, "ProgramWindow::onClick", name);
    onSignal(button, &PictureControl::clicked, std::move(handler));
}

void ProgramWindow::onHold(const char *arrow, HoldTimers timers, std::function<void()> step)
{
    PictureControl *button = picture(QString::fromLatin1(arrow));
    Q_ASSERT_X(button, "ProgramWindow::onHold", arrow);
    onSignal(HoldRepeater::attach(button, timers), &HoldRepeater::step, std::move(step));
}

PairedList *ProgramWindow::pairedList(const char *titles, const char *ids, std::function<void()> clicked,
                                      std::function<void()> opened)
{
    auto *list = new PairedList(control<TitleListBox>(QString::fromLatin1(titles)),
                                control<IdListBox>(QString::fromLatin1(ids)), this);
    if (clicked)
        onSignal(list, &PairedList::clicked, std::move(clicked));
    if (opened)
        onSignal(list, &PairedList::opened, std::move(opened));
    return list;
}

void ProgramWindow::minimize_iconClick()
{
    m_context.windowButtons->minimize();
}

void ProgramWindow::maximize_iconClick()
{
    m_context.windowButtons->maximize();
}

void ProgramWindow::home_iconClick()
{
    m_context.windowButtons->home(this);
}

void ProgramWindow::exit_iconClick()
{
    m_context.windowButtons->exit();
}

QWidget *ProgramWindow::makeControl(const ControlEntry &entry, QWidget *parent)
{
    if (isPictureKind(entry.kind)) {
        auto *picture = new PictureControl(parent);
        if (DefaultSkinPictures::hasPicture(entry) && !entry.bounds.isEmpty()) {
            picture->setPictureSource(entry.bounds.size(), [this, entry](qreal scale) {
                return DefaultSkinPictures::draw(m_layout, entry, scale);
            });
        }
        picture->setButton(isButtonRole(entry.role));
        return picture;
    }
    if (entry.kind == u"TJvListBox") {
        auto *list = new TitleListBox(parent);
        list->setBackgroundColor(m_context.formBackColor);
        return list;
    }
    if (entry.kind == u"TListBox")
        return new IdListBox(parent);
    if (entry.kind == u"TLabel") {
        auto *label = new NumberRunLabel(parent);
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // Labels of the window layout end at the window's edge; keep the text off the frame.
        label->setContentsMargins(0, 0, 12, 0);
        return label;
    }
    if (entry.kind == u"TMemo") {
        auto *memo = new QPlainTextEdit(parent);
        memo->setLayoutDirection(Qt::RightToLeft);
        memo->setReadOnly(true);
        memo->setFrameShape(QFrame::NoFrame);
        // The window's picture frames the memo; let it show through.
        QPalette colors = memo->palette();
        colors.setColor(QPalette::Base, Qt::transparent);
        memo->setPalette(colors);
        memo->viewport()->setAutoFillBackground(false);
        return memo;
    }
    if (entry.kind == u"TJvPanel" || entry.kind == u"TPanel")
        return new QWidget(parent);
    if (QWidget *special = createControl(entry, parent))
        return special;
    return new QWidget(parent);
}

QWidget *ProgramWindow::createControl(const ControlEntry &, QWidget *)
{
    return nullptr;
}

void ProgramWindow::registerControl(QWidget *control, const QString &name, const QString &kind)
{
    control->setObjectName(name);
    control->setProperty(kindProperty, kind);
    m_components.append(control);
}

QString ProgramWindow::kindOf(const QObject *control)
{
    return control->property(kindProperty).toString();
}

QWidget *ProgramWindow::component(const QString &name) const
{
    for (QWidget *control : m_components) {
        if (control->objectName() == name)
            return control;
    }
    return nullptr;
}

PictureControl *ProgramWindow::picture(const QString &name) const
{
    return control<PictureControl>(name);
}

QRect ProgramWindow::bounds() const
{
    return m_bounds;
}

void ProgramWindow::setBounds(const QRect &bounds)
{
    m_bounds = bounds;
    // A native window cannot be smaller than a pixel; the kept bounds say what was asked.
    const QSize native(std::max(1, bounds.width()), std::max(1, bounds.height()));
    if (m_fullSize)
        setFixedSize(native);
    else
        resize(native);
    move(bounds.topLeft());
}

void ProgramWindow::placeFromSkin(const SkinValues::Placement &asked)
{
    // The screen under the middle of where the skin asks for the window; positions far off
    // every screen fall back to the window's own screen.
    const qint64 middleX = qint64(asked.left) + std::max(asked.width, 0) / 2;
    const qint64 middleY = qint64(asked.top) + std::max(asked.height, 0) / 2;
    const QPoint middle(int(std::clamp<qint64>(middleX, INT_MIN, INT_MAX)),
                        int(std::clamp<qint64>(middleY, INT_MIN, INT_MAX)));
    const QScreen *screen = QGuiApplication::screenAt(middle);
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    setBounds(SkinValues::windowBounds(asked, m_layout.size, available));
}

void ProgramWindow::placeControlFromSkin(QWidget *control, const SkinValues::Placement &asked)
{
    const QWidget *parent = control->parentWidget();
    const QSize parentSize = parent == this ? m_bounds.size() : parent ? parent->size() : m_bounds.size();
    control->setGeometry(SkinValues::controlBounds(asked, layoutSizeOf(control), parentSize));
}

QSize ProgramWindow::layoutSizeOf(const QWidget *control) const
{
    const ControlEntry *entry = m_layout.control(control->objectName());
    return entry ? entry->bounds.size() : control->size();
}

void ProgramWindow::placeOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    if (!m_fullSize)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint topLeft = centredPosition(screen ? screen->size() : QSize(800, 600), size());
    setBounds(QRect(topLeft, size()));
}

void ProgramWindow::copyProgramFont()
{
    if (m_context.windows.mainForm && m_context.windows.mainForm != this)
        setFont(m_context.windows.mainForm->font());
}

bool ProgramWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_context.navigator)
        m_context.navigator->platformActivated(this);
    return QWidget::event(event);
}

void ProgramWindow::setKeyPreview(bool on)
{
    if (on && !m_keyPreview)
        qApp->installEventFilter(this);
    else if (!on && m_keyPreview)
        qApp->removeEventFilter(this);
    m_keyPreview = on;
}

bool ProgramWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this || !isVisible())
        return false;
    // A key whose handler failed went no further than the handler.
    bool swallowed = true;
    guarded([&] { swallowed = FormKeyDown(static_cast<QKeyEvent *>(event)); });
    return swallowed;
}

void ProgramWindow::closeEvent(QCloseEvent *event)
{
    // The platform's close command (Alt+F4) closes the window the program's way.
    event->ignore();
    if (m_context.navigator)
        guarded([this] { m_context.navigator->platformClose(this); });
}
