#include "store/RowId.h"

#include <cmath>

// Reals are compared with ids as the engine compares them: 2.5 is no id, and 2.0 is 2. Every
// double from -2^63 up to but not including 2^63 converts to a 64-bit integer without loss.
std::optional<qint64> wholeNumber(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
        const double real = stored.toDouble();
        if (!(real >= -0x1p63 && real < 0x1p63) || std::trunc(real) != real)
            return std::nullopt;
        return qint64(real);
    }
    bool isNumber = false;
    const qint64 number = stored.toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(number) : std::nullopt;
}
