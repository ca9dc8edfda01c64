/*
 * Keeps a fixed ascending ladder of zoom sizes. Stepping finds neighbours with binary searches,
 * and a stored setting snaps to its nearest rung.
 */
#include "logic/TextZoom.h"

#include <algorithm>
#include <cstdlib>

#include "store/PersianDigits.h"

namespace TextZoom {

const QList<int> &steps()
{
    static const QList<int> sizes{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    return sizes;
}

int smallest()
{
    return steps().first();
}

int largest()
{
    return steps().last();
}

int stepped(int percent, int count)
{
    const QList<int> &sizes = steps();
    int result = percent;
    for (; count > 0; --count) {
        // upper_bound finds the first step strictly larger: 100 moves to 110, and an off-ladder 95
        // moves to 100. Past the top the size stays at the largest.
        const auto larger = std::upper_bound(sizes.begin(), sizes.end(), result);
        result = larger == sizes.end() ? largest() : *larger;
    }
    for (; count < 0; ++count) {
        // lower_bound, then one back, is the largest step strictly smaller: both 95 and 100 go to
        // 90, and anything at or below 50 gives 50.
        const auto notSmaller = std::lower_bound(sizes.begin(), sizes.end(), result);
        result = notSmaller == sizes.begin() ? smallest() : *(notSmaller - 1);
    }
    return result;
}

int valid(int percent)
{
    if (percent <= 0)
        return kNormal;
    int nearest = kNormal;
    for (const int size : steps()) {
        // Strict less-than keeps the earlier winner on a tie, so ties go to the smaller step: 85
        // gives 80, and 145 gives 150.
        if (std::abs(size - percent) < std::abs(nearest - percent))
            nearest = size;
    }
    return nearest;
}

QString percentText(int percent)
{
    // The Persian percent sign follows the number in a right-to-left line.
    return withPersianDigits(QString::number(percent)) + u'٪';
}

} // namespace TextZoom
