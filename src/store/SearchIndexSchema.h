#pragma once

#include <QString>

#include "store/PersianFold.h"
#include "store/SearchKind.h"

// The tables of the search index file, shared by the code that builds it and the code that
// asks it. Per searched table: two contentless FTS5 trigram tables without positions (one per
// searched column), whose rowid is the row's id, and a table of the rows' hashes to find what
// changed. The index only narrows: every candidate is compared with the library's own row.
namespace SearchIndexSchema {

// Bumped whenever the tables or the fold rules change: an older file is built again.
inline constexpr int kVersion = 200 + PersianFold::kRulesVersion;
// The name the index file is attached under on the library connection.
inline const QString kAttachName = QStringLiteral("search_index");

inline QString ftsFirst(SearchKind kind)
{
    return QStringLiteral("fts_") + SearchKinds::table(kind) + QStringLiteral("_first");
}
inline QString ftsSecond(SearchKind kind)
{
    return QStringLiteral("fts_") + SearchKinds::table(kind) + QStringLiteral("_second");
}
inline QString rowsTable(SearchKind kind)
{
    return QStringLiteral("rows_") + SearchKinds::table(kind);
}

} // namespace SearchIndexSchema
