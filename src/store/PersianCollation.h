#pragma once

#include <QString>

struct sqlite3;

// Persian alphabetical order for ORDER BY title: statements say "order by title collate PERSIAN".
inline constexpr const char *kPersianCollation = "PERSIAN";

// Registers the PERSIAN collation on an open SQLite connection.
void registerPersianCollation(sqlite3 *db);

// The same order as the collation, for code that sorts outside the engine: < 0, 0, > 0.
int comparePersian(const QString &a, const QString &b);
