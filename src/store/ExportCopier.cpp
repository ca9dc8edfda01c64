/*
 * Copies one book, its pages and its subject links from a source library to a target, using
 * statements prepared once in the constructor on each connection's engine handle. Every copy first
 * asks the target whether the row exists and inserts only when it does not. The source row's
 * columns are bound straight into the insert, so values keep their storage types. The read
 * statements are reset after use so the next book can bind them again.
 */
#include "store/ExportCopier.h"

#include <sqlite3.h>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/RowId.h"
#include "store/SqliteStatement.h"

namespace {

std::unique_ptr<SqliteStatement> prepared(const Library &library, const char *sql)
{
    // The SQL given here is plain ASCII, hence fromLatin1.
    return std::make_unique<SqliteStatement>(library.handle(), QString::fromLatin1(sql));
}

} // namespace

// Reads run on source, while existence checks and inserts run on target. Each read's column order
// matches its insert's parameter order, and copyBook and copyPages rely on this by index.
ExportCopier::ExportCopier(const Library &source, const Library &target)
    : m_readBook(prepared(source,
                          "select id, trim(title), trim(author), translator, publisher, pub_year, isbn, vol_num, "
                          "description, pic1 from book_info where id = ?")),
      m_hasBook(prepared(target, "select 1 from book_info where id = ?")),
      m_insertBook(prepared(target,
                            "insert into book_info (id, title, author, translator, publisher, pub_year, isbn, vol_num, "
                            "description, pic1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      m_readPages(
          prepared(source, "select id, book_id, trim(title), content, priority from book_index where book_id = ?")),
      m_hasPage(prepared(target, "select 1 from book_index where id = ?")),
      m_insertPage(
          prepared(target, "insert into book_index (id, book_id, title, content, priority) values (?, ?, ?, ?, ?)")),
      m_hasLink(prepared(target, "select 1 from book_subjects where book_id = ? and subject_id = ?")),
      m_insertLink(prepared(target, "insert into book_subjects (book_id, subject_id) values (?, ?)"))
{
}

ExportCopier::~ExportCopier() = default;

ExportCopier::Book ExportCopier::copyBook(qint64 bookId)
{
    Book book;
    // The read row must stay current while the insert copies from it, so the reset comes only at
    // the end.
    SqliteStatement &read = m_readBook->with(bookId);
    if (!read.step())
        return book;
    book.found = true;
    book.title = read.text(1);
    book.pic1 = read.text(9);
    if (!m_hasBook->with(bookId).hasRow()) {
        m_insertBook->with(bookId);
        // Read columns 1..9 (title through pic1) go to insert parameters 2..10; parameter 1 is the
        // id.
        for (int column = 1; column < 10; ++column)
            m_insertBook->bindColumn(column + 1, read.handle(), column);
        m_insertBook->run();
        book.copied = true;
    }
    // Ends the read so it can be bound afresh. The early return above leaves it already run to its
    // end.
    sqlite3_reset(read.handle());
    return book;
}

qint64 ExportCopier::copyPages(qint64 bookId)
{
    SqliteStatement &read = m_readPages->with(bookId);
    qint64 copied = 0;
    bool first = true;
    while (read.step()) {
        std::optional<qint64> pageId;
        // An integer id is taken as is. Any other storage type is read as text and accepted only
        // if wholeNumber parses it.
        if (sqlite3_column_type(read.handle(), 0) == SQLITE_INTEGER)
            pageId = sqlite3_column_int64(read.handle(), 0);
        else
            pageId = wholeNumber(QVariant(read.text(0)));
        if (!pageId)
            continue; // a page without an id cannot be opened in any library
        // The first page found decides: a book whose first page is there was copied before.
        if (std::exchange(first, false) && m_hasPage->with(*pageId).hasRow())
            break;
        // The book id is the one asked for, not read back. Read columns 2..4 (trimmed title,
        // content, priority) go to parameters 3..5.
        m_insertPage->with(*pageId).bind(2, bookId);
        for (int column = 2; column < 5; ++column)
            m_insertPage->bindColumn(column + 1, read.handle(), column);
        m_insertPage->run();
        ++copied;
    }
    // Needed because the break can leave the read partway through its rows.
    sqlite3_reset(read.handle());
    return copied;
}

void ExportCopier::link(qint64 bookId, qint64 subjectId)
{
    // Both statements bind bookId as parameter 1 and subjectId as parameter 2.
    if (!m_hasLink->with(bookId).bind(2, subjectId).hasRow())
        m_insertLink->with(bookId).bind(2, subjectId).run();
}
