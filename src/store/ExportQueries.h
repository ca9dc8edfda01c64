#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "store/BookQueries.h"
#include "store/MediaKind.h"
#include "store/SubjectQueries.h"

class Library;

// A row of Export: the whole book collection ("book") or one media item of a kind.
struct ExportRow
{
    QString part; // as stored: "book", "Film", "Sound", "Photo", or anything a stranger wrote
    QVariant id;  // the media item's id as stored; not used for "book"
};

// A book with one of its subjects, as the join of book_info and book_subjects gives it: a book
// filed under two subjects comes twice, a book filed under none once with a NULL subject.
struct BookSubjectRow
{
    QVariant bookId;
    QVariant subjectId;
};

// A CD id present in Export, with how many rows carry it.
struct ExportCd
{
    qint64 cdId = 0;
    qint64 rows = 0;
};

// The statements on Export, the selection of items for a CD.
namespace ExportQueries {

// Every CD id in Export with its number of rows, by CD id.
QList<ExportCd> cds(const Library &library);
// The rows of one CD id, in the order they were written.
QList<ExportRow> rowsOf(const Library &library, qint64 cdId);
void add(const Library &library, qint64 cdId, const QString &part, qint64 id);
// Removes the rows of one CD id; those of other CD ids stay.
void removeCd(const Library &library, qint64 cdId);

// Reading the library for an export.
QList<BookSubjectRow> booksWithSubjects(const Library &library);
qint64 bookCount(const Library &library);
// Every page of one book, in the order the rows come.
QList<PageRecord> pagesOf(const Library &library, qint64 bookId);
// One subject of the kind's table; none when no row has the id or the row names no subject.
std::optional<SubjectRecord> subject(const Library &library, MediaKind kind, qint64 subjectId);

// Whether the export target already holds a row (a template may come with rows).
bool hasBook(const Library &target, qint64 bookId);
bool hasPage(const Library &target, qint64 pageId);
bool hasSubject(const Library &target, MediaKind kind, qint64 subjectId);
bool hasItem(const Library &target, MediaKind kind, qint64 itemId);
bool hasLink(const Library &target, qint64 bookId, qint64 subjectId);

} // namespace ExportQueries
