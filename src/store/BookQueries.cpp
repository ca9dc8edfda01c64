#include "store/BookQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/PersianTitleOrder.h"
#include "store/SqliteStatement.h"

namespace {

// The first column is the id, the second the title.
QList<ListRow> listRows(QSqlQuery &query)
{
    QList<ListRow> rows;
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0).toString()});
    return rows;
}

BookRecord bookOf(const QSqlQuery &row)
{
    return {row.value(QStringLiteral("id")).toLongLong(),
            textOf(row, "title"),
            textOf(row, "author"),
            textOf(row, "translator"),
            textOf(row, "publisher"),
            textOf(row, "pub_year"),
            textOf(row, "isbn"),
            textOf(row, "vol_num"),
            textOf(row, "description"),
            textOf(row, "pic1")};
}

} // namespace

namespace BookQueries {

QList<ListRow> alphabetical(const Library &library)
{
    // The rows in the engine's scan order, the one its sort of "order by title collate PERSIAN"
    // starts from and keeps for equal titles, put into that order by sort keys: the engine's
    // sort would call the collator for every comparison. Read without Qt SQL's row of variants,
    // the values as it would give them, into lists made at their size.
    SqliteStatement count(library.handle(), QStringLiteral("select count(*) from book_info"));
    const qsizetype expected = count.step() ? qsizetype(count.integer(0)) : 0;
    SqliteStatement read(library.handle(), QStringLiteral("select id, title from book_info"));
    QList<ListRow> rows;
    rows.reserve(expected);
    PersianTitleOrder order;
    order.reserve(expected);
    while (read.step()) {
        const QVariant title = read.value(1);
        order.append(title);
        rows.append({title.toString(), read.value(0).toString()});
    }
    order.sort(rows);
    return rows;
}

QList<ListRow> ofSubject(const Library &library, qint64 subjectId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select book_info.id , book_info.title from book_info left join book_subjects "
                                     "on book_subjects.book_id=book_info.id where book_subjects.subject_id=?"),
                      {subjectId});
    return listRows(query);
}

std::optional<BookRecord> book(const Library &library, qint64 bookId)
{
    QSqlQuery query = library.query(QStringLiteral("select * from book_info where id=?"), {bookId});
    if (!query.next())
        return std::nullopt;
    return bookOf(query);
}

QList<ListRow> pages(const Library &library, qint64 bookId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select id, title from book_index where book_id=? order by priority"), {bookId});
    return listRows(query);
}

std::optional<PageRecord> page(const Library &library, qint64 bookId, qint64 pageId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select * from book_index where book_id=? and id=?"), {bookId, pageId});
    if (!query.next())
        return std::nullopt;
    return PageRecord{query.value(QStringLiteral("id")).toLongLong(),
                      query.value(QStringLiteral("book_id")).toLongLong(), textOf(query, "title"),
                      textOf(query, "content"), query.value(QStringLiteral("priority")).toLongLong()};
}

void insert(const Library &library, const BookRecord &book)
{
    library.exec(QStringLiteral("insert into book_info (id, title, author, translator, publisher, "
                                "pub_year, isbn, vol_num, description, pic1) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {book.id, book.title, book.author, book.translator, book.publisher, book.year, book.isbn, book.volumes,
                  book.description, book.pic1});
}

void file(const Library &library, qint64 bookId, qint64 subjectId)
{
    library.exec(QStringLiteral("insert into book_subjects (book_id, subject_id) values (?, ?)"), {bookId, subjectId});
}

void insertPage(const Library &library, const PageRecord &page)
{
    library.exec(QStringLiteral("insert into book_index (id, book_id, title, content, priority) "
                                "values (?, ?, ?, ?, ?)"),
                 {page.id, page.bookId, page.title, page.content, page.priority});
}

} // namespace BookQueries
