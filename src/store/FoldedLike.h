#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/LikePattern.h"

struct sqlite3;

// "fold(text) LIKE '%' || pattern || '%'" in one pass that stops at the first match: the
// text is folded a piece at a time, only as far as the match needs, so a common phrase found
// near the start of a long page costs little more than the engine's own LIKE. The pattern is
// folded already; "%" is any run of characters and "_" one character, as for LIKE, and like
// the engine's LIKE the text ends at its first NUL. A run of "_" is stepped over by its length
// at once, so a pattern of many of them costs no more than one of a few.
class FoldedLike
{
public:
    explicit FoldedLike(std::string_view foldedPattern);

    bool matches(std::string_view text) const;

private:
    using Segment = LikeSegment<std::string>;
    std::vector<Segment> m_segments; // the pattern split at "%", empty pieces dropped
};

// The SQL function "folded_like(text, pattern)": 1 when the folded text matches
// "%" + pattern + "%", 0 when not, NULL for a NULL text. pattern is folded by the caller.
inline constexpr const char *kFoldedLikeFunction = "folded_like";
void registerFoldedLikeFunction(sqlite3 *db);
