#pragma once

#include <QList>
#include <QRect>

// The order a Persian reader's eye takes over a window's controls, for the keyboard focus:
// lines from the top down, and in each line from right to left. Controls whose heights overlap
// share a line, so a tall list beside a column of buttons is read with them; in a line, a
// control further right comes first, and of two with the same right edge the higher one.
namespace ReadingOrder {

// The indexes of places in reading order.
QList<int> order(const QList<QRect> &places);

} // namespace ReadingOrder
