#include "store/FoldedLike.h"

#include <algorithm>
#include <cstring>
#include <span>

#include <sqlite3.h>

#include "store/PersianFold.h"

FoldedLike::FoldedLike(std::string_view foldedPattern)
    : m_segments(likeSegments(std::string(foldedPattern)))
{
}

namespace {

// The folded text, made only as far as asked.
class LazyFold
{
public:
    explicit LazyFold(std::string_view text)
        : m_text(text)
    {
        m_folded.reserve(std::min<std::size_t>(text.size(), 4096));
    }

    // True when at least `size` folded bytes exist.
    bool reach(std::size_t size)
    {
        while (m_folded.size() < size && m_read < m_text.size())
            foldMore();
        return m_folded.size() >= size;
    }
    bool exhausted() const { return m_read >= m_text.size(); }
    const std::string &folded() const { return m_folded; }

    // The place `count` characters after the character starting at `at`, or npos when the
    // text is shorter: looked up, not walked.
    std::size_t skip(std::size_t at, std::size_t count)
    {
        if (!reach(at))
            return std::string::npos;
        indexStarts();
        const auto first = std::lower_bound(m_starts.cbegin(), m_starts.cend(), at);
        const std::size_t index = std::size_t(first - m_starts.cbegin()) + count;
        while (m_starts.size() < index + 1 && !exhausted()) {
            foldMore();
            indexStarts();
        }
        if (index < m_starts.size())
            return m_starts[index];
        return index == m_starts.size() ? m_folded.size() : std::string::npos;
    }

private:
    // Only patterns with "_" need to know where characters start.
    void indexStarts()
    {
        for (; m_indexed < m_folded.size(); ++m_indexed) {
            if ((static_cast<unsigned char>(m_folded[m_indexed]) & 0xC0) != 0x80)
                m_starts.push_back(m_indexed);
        }
    }

    void foldMore()
    {
        std::size_t end = std::min(m_text.size(), m_read + (m_read < 1024 ? 256 : 4096));
        // Never through the middle of a character.
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            ++end;
        const std::size_t start = m_folded.size();
        m_folded.resize(start + (end - m_read));
        m_folded.resize(start + PersianFold::foldUtf8(m_text.data() + m_read, end - m_read, m_folded.data() + start));
        m_read = end;
    }

    std::string_view m_text;
    std::size_t m_read = 0;
    std::string m_folded;
    std::vector<std::size_t> m_starts; // where each folded character starts
    std::size_t m_indexed = 0;         // how far m_starts goes
};

// The end of segment placed at `at`, or npos.
template <typename Segment> std::size_t matchAt(const Segment &segment, LazyFold &text, std::size_t at)
{
    std::size_t pos = at;
    for (const auto &piece : segment) {
        if (piece.literal.empty()) {
            pos = text.skip(pos, piece.anyRun);
            if (pos == std::string::npos)
                return pos;
        } else {
            if (!text.reach(pos + piece.literal.size())
                || std::memcmp(text.folded().data() + pos, piece.literal.data(), piece.literal.size()) != 0)
                return std::string::npos;
            pos += piece.literal.size();
        }
    }
    return pos;
}

// The end of the segment's first match at or after `from` (which a "%" comes before), or npos.
template <typename Segment> std::size_t findEnd(const Segment &segment, LazyFold &text, std::size_t from)
{
    auto piece = segment.begin();
    if (piece->literal.empty()) {
        // Leading "_" after "%": the rest may start anywhere from that many characters on.
        from = text.skip(from, piece->anyRun);
        if (from == std::string::npos || ++piece == segment.end())
            return from;
    }
    const std::string &first = piece->literal;
    for (std::size_t at = from;;) {
        // Jump to the next place the leading letters stand, folding further when needed.
        std::size_t found;
        for (;;) {
            found = text.folded().find(first, at);
            if (found != std::string::npos || text.exhausted())
                break;
            const std::size_t size = text.folded().size();
            at = std::max(at, size >= first.size() ? size - first.size() + 1 : 0);
            text.reach(size + 1);
        }
        if (found == std::string::npos)
            return std::string::npos;
        at = found;
        const std::size_t matchEnd = matchAt(std::span(piece, segment.end()), text, at);
        if (matchEnd != std::string::npos)
            return matchEnd;
        ++at;
    }
}

} // namespace

bool FoldedLike::matches(std::string_view text) const
{
    if (const void *nul = std::memchr(text.data(), 0, text.size()))
        text = text.substr(0, std::size_t(static_cast<const char *>(nul) - text.data()));
    if (m_segments.empty())
        return true;
    LazyFold folded(text);
    // The first segment's earliest place is the leftmost start; each following segment at its
    // earliest place after the one before.
    std::size_t end = 0;
    for (const Segment &segment : m_segments) {
        end = findEnd(segment, folded, end);
        if (end == std::string::npos)
            return false;
    }
    return true;
}

namespace {

void foldedLikeForEngine(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is the same for every row: compiled once per statement.
    auto *pattern = static_cast<FoldedLike *>(sqlite3_get_auxdata(context, 1));
    if (!pattern) {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
        pattern = new FoldedLike(std::string_view(bytes ? bytes : "", std::size_t(sqlite3_value_bytes(values[1]))));
        sqlite3_set_auxdata(context, 1, pattern, [](void *p) { delete static_cast<FoldedLike *>(p); });
        pattern = static_cast<FoldedLike *>(sqlite3_get_auxdata(context, 1));
        if (!pattern) { // the engine could not keep it and has deleted it
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const std::size_t length = std::size_t(sqlite3_value_bytes(values[0]));
    sqlite3_result_int(context, pattern->matches(std::string_view(text ? text : "", length)) ? 1 : 0);
}

} // namespace

void registerFoldedLikeFunction(sqlite3 *db)
{
    sqlite3_create_function_v2(db, kFoldedLikeFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, foldedLikeForEngine, nullptr, nullptr, nullptr);
}
