#include "store/BookQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/ListOrderCache.h"
#include "store/PersianTitleOrder.h"
#include "store/SqliteStatement.h"

namespace {

// Room made for a title in the flat list; a longer title grows the list.
constexpr qsizetype kTitleCharactersGuess = 32;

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

ListRows alphabetical(const Library &library)
{
    // The rows in the engine's scan order, the one its sort of "order by title collate PERSIAN"
    // starts from and keeps for equal titles, put into that order by sort keys: the engine's
    // sort would call the collator for every comparison. Texts and whole-number ids are taken
    // as the engine holds them, straight into the flat rows; the rare other values as Qt SQL
    // would give them. The lists are made at their size once: growing them row by row copied
    // them over and over. The order of a list read before is taken from the cache.
    SqliteStatement count(library.handle(), QStringLiteral("select count(*) from book_info"));
    const qsizetype expected = count.step() ? qsizetype(count.integer(0)) : 0;
    SqliteStatement read(library.handle(), QStringLiteral("select id, title from book_info"));
    ListRows rows;
    rows.reserve(expected, expected * kTitleCharactersGuess);
    PersianTitleOrder order;
    order.reserve(expected);
    while (read.step()) {
        const bool numberId = read.type(0) == SqliteStatement::Integer;
        const qint64 id = numberId ? read.integer(0) : 0;
        const QString idText = numberId ? QString() : read.value(0).toString();
        const auto add = [&](QStringView title) {
            if (numberId)
                rows.append(title, id);
            else
                rows.append(title, idText);
        };
        if (read.type(1) == SqliteStatement::Text) {
            order.appendText();
            add(read.textView16(1));
        } else {
            const QVariant title = read.value(1);
            order.append(title);
            add(title.toString());
        }
    }
    const ListOrderCache cache(ListOrderCache::fileFor(library.path(), QStringLiteral("books")));
    rows.reorder(cache.order(order, [&rows](qsizetype position) { return rows.titleView(position); }));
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
