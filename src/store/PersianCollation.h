#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct sqlite3;

// Persian alphabetical order for ORDER BY title: statements say "order by title collate PERSIAN".
inline constexpr const char *kPersianCollation = "PERSIAN";

// Registers the PERSIAN collation on an open SQLite connection.
void registerPersianCollation(sqlite3 *db);

// The same order as the collation, for code that sorts outside the engine: < 0, 0, > 0.
int comparePersian(const QString &a, const QString &b);

// The same order as bytes: two texts' keys compare with memcmp (shorter first when one is the
// other's beginning) as comparePersian compares the texts, ties by code point included. A list
// sorts faster by keys made once per title than by the collator called for every comparison.
QByteArray persianSortKey(QStringView text);
// The key appended to out, for callers that keep many keys in one buffer.
void appendPersianSortKey(QStringView text, QByteArray &out);
// Only the collator's part of that key: two texts the collator finds equal get equal keys, and
// compareCodePoints then tells them apart as the rest of the full key would. Half the bytes
// of the full key for a title, and the code points are looked at only for the rare tie.
void appendPersianCollationKey(QStringView text, QByteArray &out);
// What the order depends on besides the texts, eight bytes: the collator's version (its rules
// and ICU's data) and the number of our own changes to it. An order kept from another version
// is not this one's.
QByteArray persianCollationVersion();
// Code point order (not UTF-16 unit order): < 0, 0, > 0.
int compareCodePoints(QStringView a, QStringView b);
