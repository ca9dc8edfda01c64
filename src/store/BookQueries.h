#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/ListRow.h"
#include "store/ListRows.h"

class Library;

// A row of book_info. Every text column reads NULL as empty text; numbers read as their
// decimal text.
struct BookRecord
{
    qint64 id = 0;
    QString title;
    QString author;
    QString translator;
    QString publisher;
    QString year; // pub_year
    QString isbn;
    QString volumes; // vol_num
    QString description;
    QString pic1; // the cover's file suffix without the dot; empty for no cover
};

// A row of book_index: one page (chapter) of a book.
struct PageRecord
{
    qint64 id = 0;
    qint64 bookId = 0;
    QString title;
    QString content;     // the page's HTML fragment
    qint64 priority = 0; // the page's place in its book
};

// The statements on book_info, book_subjects and book_index.
namespace BookQueries {

// Every book by title in Persian alphabetical order; books of equal title are all listed.
ListRows alphabetical(const Library &library);
// The books filed under one subject, in the order the rows come: no order is asked for.
QList<ListRow> ofSubject(const Library &library, qint64 subjectId);
// One book; none when the row has gone.
std::optional<BookRecord> book(const Library &library, qint64 bookId);
// The index of a book: its pages' titles in ascending priority.
QList<ListRow> pages(const Library &library, qint64 bookId);
// One page of one book; none when it is not a page of that book.
std::optional<PageRecord> page(const Library &library, qint64 bookId, qint64 pageId);

// Writing, for the programs that prepare libraries (the demo library, an export target).
void insert(const Library &library, const BookRecord &book);
void file(const Library &library, qint64 bookId, qint64 subjectId);
void insertPage(const Library &library, const PageRecord &page);

} // namespace BookQueries
