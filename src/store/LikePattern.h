#pragma once

#include <cstddef>
#include <vector>

// A LIKE pattern as the matchers walk it, the index's scan over UTF-8 (FoldedLike) and the
// marking over UTF-16 (LikeMatcher) alike: split at "%" into segments, empty ones dropped, each
// a list of pieces that are either letters to compare or a run of "_" kept as its length, so
// that a run of any length is stepped over at once rather than one character at a time.
template <typename String> struct LikePiece
{
    String literal;         // empty: a run of characters of any kind
    std::size_t anyRun = 0; // how many, for a run of "_"
};

template <typename String> using LikeSegment = std::vector<LikePiece<String>>;

// "%" and "_" are ASCII: no unit of a longer character in UTF-8 or UTF-16 is taken for one.
template <typename String> std::vector<LikeSegment<String>> likeSegments(const String &pattern)
{
    std::vector<LikeSegment<String>> segments;
    LikeSegment<String> segment;
    for (const auto c : pattern) {
        if (c == u'%') {
            if (!segment.empty())
                segments.push_back(std::move(segment));
            segment.clear();
        } else if (c == u'_') {
            if (segment.empty() || segment.back().literal.size() != 0)
                segment.push_back({});
            ++segment.back().anyRun;
        } else if (!segment.empty() && segment.back().literal.size() != 0) {
            segment.back().literal += c;
        } else {
            segment.push_back({String(1, c)});
        }
    }
    if (!segment.empty())
        segments.push_back(std::move(segment));
    return segments;
}
