#pragma once

#include <optional>

#include <QString>

// An id carried between windows as decimal text, as the number the statements bind; none
// for text that is no whole number (a file name left by the search window, "", "abc").
inline std::optional<qint64> rowId(const QString &decimalText)
{
    bool isNumber = false;
    const qint64 id = decimalText.toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(id) : std::nullopt;
}
