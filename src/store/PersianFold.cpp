#include "store/PersianFold.h"

#include <sqlite3.h>

namespace PersianFold {

char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + 32 : c;
    switch (c) {
    case 0x064A: // ARABIC LETTER YEH
    case 0x0649: // ARABIC LETTER ALEF MAKSURA
    case 0x06CC: // ARABIC LETTER FARSI YEH
        return 0x06CC;
    case 0x0643: // ARABIC LETTER KAF
    case 0x06A9: // ARABIC LETTER KEHEH
        return 0x06A9;
    case 0x0629: // ARABIC LETTER TEH MARBUTA
    case 0x06C0: // ARABIC LETTER HEH WITH YEH ABOVE
    case 0x0647: // ARABIC LETTER HEH
        return 0x0647;
    case 0x0623: // ARABIC LETTER ALEF WITH HAMZA ABOVE
    case 0x0625: // ARABIC LETTER ALEF WITH HAMZA BELOW
    case 0x0622: // ARABIC LETTER ALEF WITH MADDA ABOVE
    case 0x0627: // ARABIC LETTER ALEF
        return 0x0627;
    case 0x0640: // ARABIC TATWEEL
    case 0x200C: // ZERO WIDTH NON-JOINER
        return 0;
    default:
        break;
    }
    if (c >= 0x06F0 && c <= 0x06F9)
        return u'0' + (c - 0x06F0);
    if (c >= 0x0660 && c <= 0x0669)
        return u'0' + (c - 0x0660);
    if (isCombiningMark(c))
        return 0;
    return c;
}

bool isCombiningMark(char32_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

QString fold(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    // No rule touches a code point outside the BMP, so surrogates pass through one unit at a time.
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            folded += c;
        } else if (const char32_t f = foldCodePoint(c.unicode())) {
            folded += QChar(char16_t(f));
        }
    }
    return folded;
}

namespace {

char *putUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

// Made for the scan, which folds every page it reads: pointer writes into a buffer that is
// known to be large enough, one test per ASCII byte.
std::size_t foldUtf8(const char *text, std::size_t size, char *out)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    char *const begin = out;
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            *out++ = char(unsigned(b - 'A') < 26u ? b + 32 : b);
            ++i;
        } else if (b >= 0xD8 && b <= 0xDB && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
            // U+0600..U+06FF, the Arabic block, where every rule but ZWNJ's lives.
            const char32_t c = (char32_t(b & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
            const char32_t f = foldCodePoint(c);
            if (f == c) {
                *out++ = char(b);
                *out++ = char(bytes[i + 1]);
            } else if (f) {
                out = putUtf8(f, out);
            }
            i += 2;
        } else if (b == 0xE2 && i + 2 < size && bytes[i + 1] == 0x80 && bytes[i + 2] == 0x8C) {
            i += 3; // ZWNJ
        } else {
            *out++ = char(b);
            ++i;
        }
    }
    return std::size_t(out - begin);
}

void foldUtf8(std::string_view text, std::string &out)
{
    out.resize(text.size());
    out.resize(foldUtf8(text.data(), text.size(), out.data()));
}

std::string foldUtf8(std::string_view text)
{
    std::string out;
    foldUtf8(text, out);
    return out;
}

} // namespace PersianFold

namespace {

void foldForEngine(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const int length = sqlite3_value_bytes(values[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Folding never lengthens a text: the result is written straight into the engine's buffer.
    char *folded = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(length) + 1));
    if (!folded) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const std::size_t size = PersianFold::foldUtf8(text, std::size_t(length), folded);
    sqlite3_result_text64(context, folded, size, sqlite3_free, SQLITE_UTF8);
}

} // namespace

void registerFoldFunction(sqlite3 *db)
{
    sqlite3_create_function_v2(db, kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldForEngine, nullptr, nullptr, nullptr);
}
