/*
 * Finds a window's control by name, and makes control entries: a TImage picture with a role and a
 * label, a bare control of any kind, and a 16 by 16 previous or next arrow picture with a hint.
 */
#include "skin/WindowLayout.h"

const ControlEntry *WindowLayout::control(const QString &controlName) const
{
    // A linear search with an exact, case-sensitive name match. The first of any duplicate names
    // wins, and the result is null when no name matches.
    for (const ControlEntry &entry : controls) {
        if (entry.name == controlName)
            return &entry;
    }
    return nullptr;
}

ControlEntry ControlEntry::picture(const QString &name, const QRect &bounds, ControlRole role, const QString &label)
{
    ControlEntry entry;
    entry.name = name;
    entry.kind = QStringLiteral("TImage");
    entry.bounds = bounds;
    entry.role = role;
    entry.label = label;
    return entry;
}

ControlEntry ControlEntry::of(const QString &name, const QString &kind, const QRect &bounds)
{
    ControlEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.bounds = bounds;
    return entry;
}

ControlEntry ControlEntry::arrow(const QString &name, const QPoint &topLeft, bool previous)
{
    return picture(name, QRect(topLeft, QSize(16, 16)), previous ? ControlRole::ArrowPrevious : ControlRole::ArrowNext)
        .withHint(previous ? QStringLiteral("عنوان قبل") : QStringLiteral("عنوان بعد"));
}
