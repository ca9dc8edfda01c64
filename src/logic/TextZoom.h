#pragma once

#include <QList>
#include <QString>

// The reader's text size, as a percentage of the page's own size. Sizes go in steps, so that
// a few presses of Ctrl+plus or Ctrl+minus reach any of them and Ctrl+0 always comes back.
namespace TextZoom {

inline constexpr int kNormal = 100;

// Ascending, from the smallest size to the largest, kNormal among them.
const QList<int> &steps();
int smallest();
int largest();

// The size that many steps away from percent (positive: larger), stopping at the ends. A
// percent between steps first goes to the step on the way.
int stepped(int percent, int count);
// A size read back from the user's settings: the nearest step, kNormal for anything that is
// not a size at all.
int valid(int percent);
// "۱۵۰٪": the size in Persian digits, as shown over the page.
QString percentText(int percent);

} // namespace TextZoom
