/*
 * Runs queries over Export and over the library's book and subject tables, each through
 * Library::query with bound parameters. Per-kind table names come from MediaKinds and are spliced
 * into the text with arg. The readers turn NULL columns into empty strings or null QVariants and
 * skip page rows whose id is no whole number. The has* checks report whether a select finds at
 * least one row in the target.
 */
#include "store/ExportQueries.h"

#include <QSqlQuery>

#include "store/Library.h"
#include "store/RowId.h"

namespace ExportQueries {

QList<ExportCd> cds(const Library &library)
{
    // Rows with a NULL cd_id are left out. count(*) includes duplicate rows, so the count can
    // exceed the items a CD selects.
    QSqlQuery query = library.query(
        QStringLiteral("select cd_id, count(*) from Export where cd_id is not null group by cd_id order by cd_id"));
    QList<ExportCd> found;
    while (query.next())
        found.append({query.value(0).toLongLong(), query.value(1).toLongLong()});
    return found;
}

QList<ExportRow> rowsOf(const Library &library, qint64 cdId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select part, id from Export where cd_id = ? order by rowid"), {cdId});
    QList<ExportRow> rows;
    while (query.next())
        rows.append({query.isNull(0) ? QString() : query.value(0).toString(), query.value(1)});
    return rows;
}

void add(const Library &library, qint64 cdId, const QString &part, qint64 id)
{
    // Nothing checks for an identical row already present; CdSelectionQueries::save compares
    // before calling this.
    library.exec(QStringLiteral("insert into Export (cd_id, part, id) values (?, ?, ?)"), {cdId, part, id});
}

void removeCd(const Library &library, qint64 cdId)
{
    library.exec(QStringLiteral("delete from Export where cd_id = ?"), {cdId});
}

QList<BookSubjectRow> booksWithSubjects(const Library &library)
{
    QSqlQuery query = library.query(
        QStringLiteral("select book_info.id, book_subjects.subject_id from book_info left outer join book_subjects "
                       "on book_info.id = book_subjects.book_id"));
    QList<BookSubjectRow> rows;
    // Maps NULL to an invalid QVariant, so a book with no subject is told apart from one filed
    // under subject id 0.
    const auto valueAt = [&query](int column) { return query.isNull(column) ? QVariant() : query.value(column); };
    while (query.next())
        rows.append({valueAt(0), valueAt(1)});
    return rows;
}

qint64 bookCount(const Library &library)
{
    QSqlQuery query = library.query(QStringLiteral("select count(*) from book_info"));
    // count(*) always yields one row; the 0 only covers a query that yields none.
    return query.next() ? query.value(0).toLongLong() : 0;
}

QList<PageRecord> pagesOf(const Library &library, qint64 bookId)
{
    QSqlQuery query = library.query(
        QStringLiteral("select id, book_id, title, content, priority from book_index where book_id = ?"), {bookId});
    QList<PageRecord> pages;
    while (query.next()) {
        // Unlike ExportCopier::copyPages, titles are not trimmed here. NULL title and content
        // become empty strings, and a NULL priority reads as 0.
        const std::optional<qint64> id = wholeNumber(query.value(0));
        if (!id)
            continue; // a page without an id cannot be opened in any library
        pages.append({*id, bookId, query.isNull(2) ? QString() : query.value(2).toString(),
                      query.isNull(3) ? QString() : query.value(3).toString(), query.value(4).toLongLong()});
    }
    return pages;
}

std::optional<SubjectRecord> subject(const Library &library, MediaKind kind, qint64 subjectId)
{
    QSqlQuery query = library.query(
        QStringLiteral("select id, parent_id, title from %1 where id = ?").arg(MediaKinds::subjectTable(kind)),
        {subjectId});
    if (!query.next())
        return std::nullopt;
    // recordFrom decides whether the row makes a subject. A NULL parent reaches it as an invalid
    // QVariant.
    return SubjectQueries::recordFrom(query.value(0), query.isNull(1) ? QVariant() : query.value(1), query.value(2));
}

namespace {

bool exists(const Library &target, const QString &sql, const QVariantList &params)
{
    // True as soon as one row is fetched; no further rows are read.
    return target.query(sql, params).next();
}

} // namespace

bool hasBook(const Library &target, qint64 bookId)
{
    return exists(target, QStringLiteral("select 1 from book_info where id = ?"), {bookId});
}

bool hasPage(const Library &target, qint64 pageId)
{
    return exists(target, QStringLiteral("select 1 from book_index where id = ?"), {pageId});
}

bool hasSubject(const Library &target, MediaKind kind, qint64 subjectId)
{
    return exists(target, QStringLiteral("select 1 from %1 where id = ?").arg(MediaKinds::subjectTable(kind)),
                  {subjectId});
}

bool hasItem(const Library &target, MediaKind kind, qint64 itemId)
{
    return exists(target, QStringLiteral("select 1 from %1 where id = ?").arg(MediaKinds::itemTable(kind)), {itemId});
}

bool hasLink(const Library &target, qint64 bookId, qint64 subjectId)
{
    return exists(target, QStringLiteral("select 1 from book_subjects where book_id = ? and subject_id = ?"),
                  {bookId, subjectId});
}

} // namespace ExportQueries
