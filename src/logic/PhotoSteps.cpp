/*
 * Plain row arithmetic for the photo viewer's steps; each call works only from the selected row
 * and the row count, and keeps no state between calls.
 */
#include "logic/PhotoSteps.h"

#include <algorithm>

namespace PhotoSteps {

int next(int selected, int count)
{
    // std::max turns any negative selection into -1, so "none" steps to row 0: next(-1, 4) gives
    // 0, and next(3, 4) gives -1.
    const int row = std::max(selected, -1) + 1;
    return row < count ? row : -1;
}

int previous(int selected, int count)
{
    if (selected <= 0 || count <= 0)
        return -1;
    return std::min(selected, count) - 1;
}

int slideShowNext(int selected, int count)
{
    if (count <= 0)
        return -1;
    const int row = std::max(selected, -1) + 1;
    return row < count ? row : 0;
}

} // namespace PhotoSteps
