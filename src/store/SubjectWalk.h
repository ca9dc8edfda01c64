#pragma once

#include <optional>

#include <QList>

// A subject row as the walk sees it: its id and its parent's, each the whole number it reads
// as (wholeNumber, store/RowId.h), or none.
struct SubjectLink
{
    std::optional<qint64> id;
    std::optional<qint64> parentId;
};

// A row the subject list shows, at its level below the top (0 for the top level).
struct ListedSubject
{
    qsizetype row;
    int level;

    friend bool operator==(const ListedSubject &, const ListedSubject &) = default;
};

// The one walk that decides which subjects a list shows and in what order: the browsers'
// lists (SubjectListBuilder) and `ganjine check` (LibraryCheck) both take it, so they cannot
// disagree on what is listed.
//
// Rows whose parent is 0 are the top level, and a listed row lists the rows whose parent is its
// id; siblings keep the order of the rows given. Each row is listed at most once, before its
// descendants (depth first). So a cycle, a row that is its own parent, a missing parent, and
// everything below them are never reached; a row whose id or parent is no whole number names no
// subject and is not listed either. A subject with id 0 lists nothing more: its "children" are
// the top level, already listed. The level keeps counting on a long chain; where the list stops
// indenting is the list's own business.
QList<ListedSubject> walkSubjects(const QList<SubjectLink> &rows);
