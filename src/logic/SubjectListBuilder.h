#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "MediaKind.h"

class Library;

// One row of a subject table.
struct SubjectRecord
{
    qint64 id = 0;
    qint64 parentId = 0;
    QString title;
};

// One entry of a browser's subject list: the indented title and the subject's id as decimal text.
struct SubjectRow
{
    QString title;
    QString id;

    friend bool operator==(const SubjectRow &, const SubjectRow &) = default;
};

// Eight spaces per level below the top level.
inline constexpr int kIndentWidth = 8;
// Deeper subjects are indented as this level. A real tree is a handful of levels deep; the cap
// keeps a runaway chain of n subjects from needing about 4n² characters of indentation.
inline constexpr int kMaxIndentLevel = 32;

// The subject list of a table whose rows are given in the order the engine returned them for
// "order by title collate PERSIAN": each subject followed by its descendants, siblings in that
// order, titles trimmed and indented. Only subjects whose parent chain leads to 0 are listed,
// each at most once; an empty list becomes the no-result row.
QList<SubjectRow> buildSubjectList(const QList<SubjectRecord> &sortedTable);

// One row as the engine returned it, made a subject record; NULL reads as an invalid QVariant.
// Libraries made elsewhere may hold any value in any column: an id or parent id counts when it
// is a whole number (an integer, a real without fraction, or text that reads as a decimal
// integer). A row whose id or parent id is NULL or anything else names no subject and hangs
// below none, so it is absent. A NULL title reads as empty text.
std::optional<SubjectRecord> subjectRecordFrom(const QVariant &id, const QVariant &parentId,
                                               const QVariant &title);

// The subject list of the table of one media kind, read with a single statement.
QList<SubjectRow> loadSubjectList(const Library &library, MediaKind kind);

// The title as lists show it: without leading or trailing blanks and control characters.
QString trimmedTitle(const QString &title);
