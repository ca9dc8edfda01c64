#include "WindowLayout.h"

const ControlSpec *WindowLayout::control(const QString &controlName) const
{
    for (const ControlSpec &spec : controls) {
        if (spec.name == controlName)
            return &spec;
    }
    return nullptr;
}
