#include "store/PersianCollation.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

// ICU's "fa" tailoring already gives the Persian alphabet: آ before ا, پ after ب, چ after ج,
// ژ after ز, گ after ک, و before ه, and the Arabic forms ك, ي and ى as secondary variants of ک
// and ی, so titles typed with either keyboard sort together. It also ignores ZWNJ. Two things
// are ours: the script order and a total order.

namespace {

struct CollatorCloser
{
    void operator()(UCollator *collator) const { ucol_close(collator); }
};

// "fa" puts Arabic script before Latin. We keep Latin names (and the digits before them) together
// at the head of a list, apart from the Persian alphabet: digits, Latin, Persian, then the rest.
void putLatinBeforePersian(UCollator *collator)
{
    static const int32_t order[] = {USCRIPT_LATIN, USCRIPT_ARABIC};
    UErrorCode status = U_ZERO_ERROR;
    ucol_setReorderCodes(collator, order, 2, &status);
}

UCollator *collator()
{
    static const std::unique_ptr<UCollator, CollatorCloser> instance([] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *opened = ucol_open("fa", &status);
        if (U_FAILURE(status)) {
            ucol_close(opened);
            return static_cast<UCollator *>(nullptr);
        }
        putLatinBeforePersian(opened);
        return opened;
    }());
    return instance.get();
}

// The engine's sorter needs a total order: different titles that the collator finds equal
// (they differ only in ZWNJ or other ignorables) are ordered by code point, so only identical
// titles compare equal and every sort of the same rows gives the same order.
int compareUtf16(const UChar *a, int32_t lengthA, const UChar *b, int32_t lengthB)
{
    if (UCollator *persian = collator()) {
        const UCollationResult result = ucol_strcoll(persian, a, lengthA, b, lengthB);
        if (result != UCOL_EQUAL)
            return result == UCOL_LESS ? -1 : 1;
    }
    const int32_t byCodePoint = u_strCompare(a, lengthA, b, lengthB, true);
    return byCodePoint < 0 ? -1 : byCodePoint > 0 ? 1 : 0;
}

// UTF-8 bytes compare in code point order, so this gives the same order as compareUtf16.
int compareUtf8(const char *a, int32_t lengthA, const char *b, int32_t lengthB)
{
    if (UCollator *persian = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollUTF8(persian, a, lengthA, b, lengthB, &status);
        if (U_SUCCESS(status) && result != UCOL_EQUAL)
            return result == UCOL_LESS ? -1 : 1;
    }
    const int byBytes = std::memcmp(a, b, std::size_t(std::min(lengthA, lengthB)));
    if (byBytes != 0)
        return byBytes < 0 ? -1 : 1;
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

int compareForEngine16(void *, int bytesA, const void *a, int bytesB, const void *b)
{
    return compareUtf16(static_cast<const UChar *>(a), bytesA / 2, static_cast<const UChar *>(b), bytesB / 2);
}

int compareForEngine8(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareUtf8(static_cast<const char *>(a), lengthA, static_cast<const char *>(b), lengthB);
}

} // namespace

// Both encodings are registered: the engine calls the one that matches the database's own
// text encoding (UTF-8 for the libraries we create), and converting every compared value to
// the other encoding would cost more than the comparison itself.
void registerPersianCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, kPersianCollation, SQLITE_UTF8, nullptr, compareForEngine8, nullptr);
    sqlite3_create_collation_v2(db, kPersianCollation, SQLITE_UTF16_ALIGNED, nullptr, compareForEngine16, nullptr);
}

int comparePersian(const QString &a, const QString &b)
{
    return compareUtf16(reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                        reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
}

QByteArray persianCollationVersion()
{
    // Raised whenever putLatinBeforePersian or the ties by code point change.
    constexpr char kOwnRules = 1;
    QByteArray version(8, '\0');
    if (UCollator *persian = collator())
        ucol_getVersion(persian, reinterpret_cast<uint8_t *>(version.data()));
    version[7] = kOwnRules;
    return version;
}

namespace {

// A UTF-16 unit as two bytes that compare in code point order: surrogates (U+10000 and above)
// move above U+E000..U+FFFF, as u_strCompare's code point order has it.
char *writeCodePointOrderUnit(char16_t unit, char *out)
{
    const char16_t ordered = unit >= 0xE000 ? char16_t(unit - 0x800) : unit >= 0xD800 ? char16_t(unit + 0x2000) : unit;
    out[0] = char(ordered >> 8);
    out[1] = char(ordered & 0xFF);
    return out + 2;
}

} // namespace

void appendPersianCollationKey(QStringView text, QByteArray &out)
{
    const auto *units = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    const qsizetype start = out.size();
    if (UCollator *persian = collator()) {
        // Most titles fit in three bytes a character; a longer key is made again at its size.
        const int32_t guess = 3 * length + 16;
        out.resize(start + guess);
        int32_t needed =
            ucol_getSortKey(persian, units, length, reinterpret_cast<uint8_t *>(out.data() + start), guess);
        if (needed > guess) {
            out.resize(start + needed);
            needed = ucol_getSortKey(persian, units, length, reinterpret_cast<uint8_t *>(out.data() + start), needed);
        }
        out.resize(start + needed);
    }
}

// ICU's key ends in its one zero byte, so two keys that differ do so at or before the shorter
// one's end, and the code point tail decides only between texts the collator finds equal.
void appendPersianSortKey(QStringView text, QByteArray &out)
{
    appendPersianCollationKey(text, out);
    const qsizetype tail = out.size();
    out.resize(tail + 2 * text.size());
    char *write = out.data() + tail;
    for (const QChar unit : text)
        write = writeCodePointOrderUnit(unit.unicode(), write);
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y) {
            char ordered[4];
            writeCodePointOrderUnit(y, writeCodePointOrderUnit(x, ordered));
            return std::memcmp(ordered, ordered + 2, 2) < 0 ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

QByteArray persianSortKey(QStringView text)
{
    QByteArray key;
    appendPersianSortKey(text, key);
    return key;
}
