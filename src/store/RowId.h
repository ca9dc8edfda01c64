#pragma once

#include <optional>

#include <QString>
#include <QVariant>

// What an id is, for every table: a whole number. Libraries made elsewhere may hold any value
// in an id column; a stored value counts as the id it reads as when it is an integer, a real
// without fraction, or text that reads as a decimal integer (so the text "007" is the id 7).
// NULL, other text and reals with a fraction or out of range are no id. Ids travel between
// windows, and name folders and files, as the decimal text of the number ("7").

// A stored id or parent id as the number it stands for.
std::optional<qint64> wholeNumber(const QVariant &stored);

// An id carried between windows as decimal text, as the number the statements bind; none
// for text that is no whole number (a file name left by the search window, "", "abc").
inline std::optional<qint64> rowId(const QString &decimalText)
{
    return wholeNumber(QVariant(decimalText));
}
