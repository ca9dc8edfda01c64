#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include "skin/SkinValues.h"
#include "skin/WindowLayout.h"

class PictureControl;
struct ProgramContext;

// A window of the program. Full-size windows are frameless 800 x 600 pictures with
// controls over them; the small dialogs have ordinary frames. Every window is created once
// and then only hidden and shown by the Navigator, which also decides when the activation
// handler runs. Controls are made from the window's layout table, in the table's order,
// which is the order the skin visits them.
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

protected:
    // Makes every control of the layout; subclasses call it first in their constructor.
    void build();
    // Controls of kinds the generic builder does not make (a web view, a player).
    virtual QWidget *createControl(const ControlEntry &entry, QWidget *parent);
    void registerControl(QWidget *control, const QString &name, const QString &kind);
    void copyProgramFont();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeControl(const ControlEntry &entry, QWidget *parent);
    // The size the layout table gives the control; its present size when it has no entry.
    QSize designSizeOf(const QWidget *control) const;
    void connectButton(const QString &name, void (ProgramWindow::*handler)());

    ProgramContext &m_context;
    WindowLayout m_layout;
    bool m_fullSize;
    bool m_placed = false;
    bool m_keyPreview = false;
    QRect m_bounds;
    QList<QWidget *> m_components;
};
