#pragma once

#include <functional>
#include <type_traits>

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "skin/SkinValues.h"
#include "skin/WindowLayout.h"

class PairedList;
class PictureControl;
struct ProgramContext;
enum class HoldTimers : int;

// A window of the program. Full-size windows are frameless 800 x 600 pictures with
// controls over them; the small dialogs have ordinary frames. Every window is created once
// and then only hidden and shown by the Navigator, which also decides when the activation
// handler runs. Controls are made from the window's layout table, in the table's order,
// which is the order the skin visits them.
//
// Every handler runs through guarded(): Qt carries no exception through its signal and event
// code, so a failure stops at the handler's edge and goes to the error handler from there.
// Windows connect their handlers with onClick, onHold, pairedList and onSignal, which do so.
class ProgramWindow : public QWidget
{
    Q_OBJECT
public:
    ProgramWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize);

    ProgramContext &context() const { return m_context; }
    QString windowName() const { return objectName(); }
    const WindowLayout &layout() const { return m_layout; }
    bool isFullSize() const { return m_fullSize; }

    // Every control the window owns, panels' children included, in creation order.
    const QList<QWidget *> &components() const { return m_components; }
    QWidget *component(const QString &name) const;
    template <class T> T *control(const QString &name) const { return qobject_cast<T *>(component(name)); }
    PictureControl *picture(const QString &name) const;

    // The window's own left, top, width and height; the backdrop may be collapsed to
    // nothing, which a native window cannot be, so the bounds are kept as set.
    QRect bounds() const;
    void setBounds(const QRect &bounds);

    // The window's own placement from the skin, made safe on the screen it would land on.
    void placeFromSkin(const SkinValues::Placement &asked);
    // A control's place from the skin, made safe inside its parent.
    void placeControlFromSkin(QWidget *control, const SkinValues::Placement &asked);

    // With key preview on, the window's FormKeyDown sees every key before the focused
    // control does; returning true swallows the key.
    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }
    virtual bool FormKeyDown(QKeyEvent *) { return false; }

    // Runs once, right after the window is made at start-up.
    virtual void FormCreate() {}
    // Handlers the Navigator runs.
    virtual void FormActivate() {}
    virtual void FormClose() {}

    // The window buttons; the main window owns their behaviour and the others forward.
    virtual void minimize_iconClick();
    virtual void maximize_iconClick();
    virtual void home_iconClick();
    virtual void exit_iconClick();

    // First showing: centred on the primary screen; later showings keep the position.
    void placeOnFirstShow();

    // The kind name the skin reads for a control ("TImage", "TJvListBox", ...).
    static QString kindOf(const QObject *control);

    // Runs one of the window's handlers. Whatever it throws is caught here and its message
    // handed to the error handler; the caller goes on as if the handler had returned.
    void guarded(const std::function<void()> &handler);

protected:
    // A picture button's click.
    void onClick(const char *name, std::function<void()> handler);
    template <class Window> void onClick(const char *name, void (Window::*handler)()) { onClick(name, bound(handler)); }
    // A hold-to-scroll arrow: one step at the press, then steps while it is held.
    void onHold(const char *arrow, HoldTimers timers, std::function<void()> step);
    template <class Window> void onHold(const char *arrow, HoldTimers timers, void (Window::*step)())
    {
        onHold(arrow, timers, bound(step));
    }
    // The visible list of titles and the hidden list of ids as one PairedList owned by the
    // window, with the list's click action and what a double click or Enter opens.
    PairedList *pairedList(const char *titles, const char *ids, std::function<void()> clicked = {},
                           std::function<void()> opened = {});
    template <class Window>
    PairedList *pairedList(const char *titles, const char *ids, void (Window::*clicked)(),
                           void (Window::*opened)() = nullptr)
    {
        return pairedList(titles, ids, bound(clicked), opened ? bound(opened) : std::function<void()>());
    }
    // Any other signal that runs a handler: a timer, a text field's Enter, a page loaded.
    template <class Sender, class Signal>
    QMetaObject::Connection onSignal(Sender *sender, Signal signal, std::function<void()> handler)
    {
        return connect(sender, signal, this, [this, handler = std::move(handler)] { guarded(handler); });
    }
    template <class Sender, class Signal, class Window>
    QMetaObject::Connection onSignal(Sender *sender, Signal signal, void (Window::*handler)())
    {
        return onSignal(sender, signal, bound(handler));
    }

    // Makes every control of the layout; subclasses call it first in their constructor.
    void build();
    // Controls of kinds the generic builder does not make (a web view, a player).
    virtual QWidget *createControl(const ControlEntry &entry, QWidget *parent);
    void registerControl(QWidget *control, const QString &name, const QString &kind);
    // The focus goes from control to control in right-to-left reading order (ReadingOrder).
    void orderFocusForReading();
    void copyProgramFont();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *makeControl(const ControlEntry &entry, QWidget *parent);
    // The size the layout table gives the control; its present size when it has no entry.
    QSize layoutSizeOf(const QWidget *control) const;
    void connectButton(const char *name, void (ProgramWindow::*handler)());
    // One of a window class's handlers, run on this window.
    template <class Window> std::function<void()> bound(void (Window::*handler)())
    {
        static_assert(std::is_base_of_v<ProgramWindow, Window>);
        return [this, handler] { (static_cast<Window *>(this)->*handler)(); };
    }

    ProgramContext &m_context;
    WindowLayout m_layout;
    bool m_fullSize;
    bool m_placed = false;
    bool m_keyPreview = false;
    QRect m_bounds;
    QList<QWidget *> m_components;
    QList<QPointer<QWidget>> m_readingChain; // the focus stops in reading order
};
