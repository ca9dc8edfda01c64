#include "PersianCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

namespace {

UCollator *collator()
{
    static UCollator *instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        return ucol_open("fa", &status);
    }();
    return instance;
}

int compareUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const UCollationResult result =
        ucol_strcoll(collator(), static_cast<const UChar *>(a), lengthA / 2,
                     static_cast<const UChar *>(b), lengthB / 2);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace

void registerPersianCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, kPersianCollation, SQLITE_UTF16_ALIGNED, nullptr, compareUtf16, nullptr);
}

int comparePersian(const QString &a, const QString &b)
{
    return compareUtf16(nullptr, int(a.size() * 2), a.utf16(), int(b.size() * 2), b.utf16());
}
