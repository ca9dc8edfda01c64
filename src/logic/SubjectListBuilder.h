#pragma once

#include <QList>
#include <QString>

#include "store/ListRow.h"
#include "store/ListRows.h"
#include "store/MediaKind.h"
#include "store/SubjectQueries.h"

class Library;

// One entry of a browser's subject list: the indented title and the subject's id as decimal text.
using SubjectRow = ListRow;

// Eight spaces per level below the top level.
inline constexpr int kIndentWidth = 8;
// Deeper subjects are indented as this level. A real tree is a handful of levels deep; the cap
// keeps a runaway chain of n subjects from needing about 4n² characters of indentation.
inline constexpr int kMaxIndentLevel = 32;

// The subject list of a table whose rows are given in the order the engine returned them for
// "order by title collate PERSIAN": the rows the subject walk lists (store/SubjectWalk.h), each
// subject followed by its descendants, siblings in that order, titles trimmed and indented, as
// flat rows written in one pass. An empty list becomes the no-result row.
ListRows buildSubjectList(const QList<SubjectRecord> &sortedTable);

// The subject list of the table of one media kind, read with a single statement
// (SubjectQueries::all).
ListRows loadSubjectList(const Library &library, MediaKind kind);

// The title as lists show it: without leading or trailing blanks and control characters.
QString trimmedTitle(const QString &title);
