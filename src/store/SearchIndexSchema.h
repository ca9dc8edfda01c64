#pragma once

#include <QString>

#include "store/PersianFold.h"
#include "store/SearchKind.h"

// The tables of the search index file, shared by the code that builds it and the code that
// asks it. Per searched table: an FTS5 table of the folded texts, whose rowid is the row's
// id, and a table of what was indexed (hash of the row, folded texts) to find what changed.
namespace SearchIndexSchema {

// Bumped whenever the tables or the fold rules change: an older file is built again.
inline constexpr int kVersion = 100 + PersianFold::kRulesVersion;
// The name the index file is attached under on the library connection.
inline const QString kAttachName = QStringLiteral("search_index");

inline QString ftsTable(SearchKind kind)
{
    return QStringLiteral("fts_") + SearchKinds::table(kind);
}
inline QString docsTable(SearchKind kind)
{
    return QStringLiteral("docs_") + SearchKinds::table(kind);
}
// The two indexed columns, standing for the kind's first and second searched columns.
inline QString ftsFirst()
{
    return QStringLiteral("title");
}
inline QString ftsSecond()
{
    return QStringLiteral("body");
}

} // namespace SearchIndexSchema
