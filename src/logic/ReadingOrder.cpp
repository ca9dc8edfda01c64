/*
 * Sorts the indexes by top edge, then cuts that order into lines and sorts each line right to
 * left; stable sorts keep the given order wherever two places tie.
 */
#include "logic/ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace ReadingOrder {

QList<int> order(const QList<QRect> &places)
{
    QList<int> byTop(places.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return places.at(a).top() < places.at(b).top(); });

    const auto rightToLeft = [&](int a, int b) {
        const QRect &first = places.at(a);
        const QRect &second = places.at(b);
        if (first.right() != second.right())
            return first.right() > second.right();
        return first.top() < second.top();
    };
    qsizetype lineStart = 0;
    int lineBottom = 0;
    for (qsizetype i = 0; i < byTop.size(); ++i) {
        const QRect &place = places.at(byTop.at(i));
        // A place starts a new line only when its top lies below the lowest bottom seen so far in
        // this line, so overlapping heights chain into one line.
        if (i > lineStart && place.top() > lineBottom) {
            std::stable_sort(byTop.begin() + lineStart, byTop.begin() + i, rightToLeft);
            lineStart = i;
        }
        // The first place of a line resets the bottom; later places can only push it lower.
        lineBottom = i == lineStart ? place.bottom() : std::max(lineBottom, place.bottom());
    }
    // The last line is never closed inside the loop, so it is sorted here.
    std::stable_sort(byTop.begin() + lineStart, byTop.end(), rightToLeft);
    return byTop;
}

} // namespace ReadingOrder
