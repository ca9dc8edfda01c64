#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The layout of a window: every control with its name, kind and bounds. The window is
// built from this table, and the default skin is drawn from the same table.
enum class ControlRole {
    Background,    // the 800 x 600 picture under everything
    Button,        // a picture button with a Persian label
    ArrowPrevious, // hold-to-scroll arrow stepping back ("عنوان قبل")
    ArrowNext,     // hold-to-scroll arrow stepping on ("عنوان بعد")
    Minimize,
    Maximize,
    Home,
    Exit,
    Picture, // any other picture (a cover, a photo frame)
    Other    // lists, labels, panels: no default picture
};

struct ControlEntry
{
    QString name;
    QString kind; // the control kind the skin reads: "TImage", "TJvImage", "TJvListBox", "TListBox", ...
    QRect bounds; // relative to the parent's client area
    ControlRole role = ControlRole::Other;
    QString label; // text drawn on a button's default picture
    QString hint;  // tooltip
    // What a screen reader says for the control when its label or hint does not say it (a
    // list, an edit box, a box whose caption is a label of its own), and what it is for.
    QString accessibleName;
    QString accessibleDescription;
    bool visible = true;
    QString parent; // name of the panel holding it; empty for the window itself

    // A picture control ("TImage").
    static ControlEntry picture(const QString &name, const QRect &bounds, ControlRole role, const QString &label = {});
    // A hold-to-scroll arrow, 16 x 16, with its hint.
    static ControlEntry arrow(const QString &name, const QPoint &topLeft, bool previous);
    // Any other control.
    static ControlEntry of(const QString &name, const QString &kind, const QRect &bounds);

    ControlEntry &withHint(const QString &text)
    {
        hint = text;
        return *this;
    }
    ControlEntry &describedAs(const QString &name, const QString &description = {})
    {
        accessibleName = name;
        accessibleDescription = description;
        return *this;
    }
    ControlEntry &withKind(const QString &name)
    {
        kind = name;
        return *this;
    }
    ControlEntry &hidden()
    {
        visible = false;
        return *this;
    }
    ControlEntry &inside(const QString &panel)
    {
        parent = panel;
        return *this;
    }
};

struct WindowLayout
{
    QString name;    // window name; also names its skin files
    QString caption; // heading drawn on the design background
    QSize size{800, 600};
    QList<ControlEntry> controls;

    const ControlEntry *control(const QString &controlName) const;
};
