#include "WindowLayout.h"

const ControlSpec *WindowLayout::control(const QString &controlName) const
{
    for (const ControlSpec &spec : controls) {
        if (spec.name == controlName)
            return &spec;
    }
    return nullptr;
}

ControlSpec ControlSpec::picture(const QString &name, const QRect &bounds, ControlRole role,
                                 const QString &label)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = QStringLiteral("TImage");
    spec.bounds = bounds;
    spec.role = role;
    spec.label = label;
    return spec;
}

ControlSpec ControlSpec::of(const QString &name, const QString &kind, const QRect &bounds)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = kind;
    spec.bounds = bounds;
    return spec;
}

ControlSpec ControlSpec::arrow(const QString &name, const QPoint &topLeft, bool previous)
{
    return picture(name, QRect(topLeft, QSize(16, 16)),
                   previous ? ControlRole::ArrowPrevious : ControlRole::ArrowNext)
        .withHint(previous ? QStringLiteral("عنوان قبل") : QStringLiteral("عنوان بعد"));
}
