#include "store/ExportCopier.h"

#include <sqlite3.h>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/RowId.h"

class ExportCopier::Statement
{
public:
    Statement(const Library &library, const char *sql)
        : m_db(library.handle())
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Ready for a new run with the given first parameter.
    Statement &with(qint64 value)
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        sqlite3_bind_int64(m_statement, 1, value);
        return *this;
    }
    Statement &bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    // The value of another statement's current row, as it is: no conversion.
    Statement &bindColumn(int index, sqlite3_stmt *row, int column)
    {
        sqlite3_bind_value(m_statement, index, sqlite3_column_value(row, column));
        return *this;
    }
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            fail();
        return false;
    }
    void run()
    {
        step();
        sqlite3_reset(m_statement);
    }
    bool hasRow()
    {
        const bool row = step();
        sqlite3_reset(m_statement);
        return row;
    }
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
    }
    sqlite3_stmt *handle() const { return m_statement; }

private:
    [[noreturn]] void fail() const { throw LibraryError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

ExportCopier::ExportCopier(const Library &source, const Library &target)
    : m_readBook(std::make_unique<Statement>(
        source,
        "select id, trim(title), trim(author), translator, publisher, pub_year, isbn, vol_num, "
        "description, pic1 from book_info where id = ?")),
      m_hasBook(std::make_unique<Statement>(target, "select 1 from book_info where id = ?")),
      m_insertBook(std::make_unique<Statement>(
          target,
          "insert into book_info (id, title, author, translator, publisher, pub_year, isbn, vol_num, "
          "description, pic1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      m_readPages(std::make_unique<Statement>(
          source, "select id, book_id, trim(title), content, priority from book_index where book_id = ?")),
      m_hasPage(std::make_unique<Statement>(target, "select 1 from book_index where id = ?")),
      m_insertPage(std::make_unique<Statement>(
          target, "insert into book_index (id, book_id, title, content, priority) values (?, ?, ?, ?, ?)")),
      m_hasLink(
          std::make_unique<Statement>(target, "select 1 from book_subjects where book_id = ? and subject_id = ?")),
      m_insertLink(std::make_unique<Statement>(target, "insert into book_subjects (book_id, subject_id) values (?, ?)"))
{
}

ExportCopier::~ExportCopier() = default;

ExportCopier::Book ExportCopier::copyBook(qint64 bookId)
{
    Book book;
    Statement &read = m_readBook->with(bookId);
    if (!read.step())
        return book;
    book.found = true;
    book.title = read.text(1);
    book.pic1 = read.text(9);
    if (!m_hasBook->with(bookId).hasRow()) {
        m_insertBook->with(bookId);
        for (int column = 1; column < 10; ++column)
            m_insertBook->bindColumn(column + 1, read.handle(), column);
        m_insertBook->run();
        book.copied = true;
    }
    sqlite3_reset(read.handle());
    return book;
}

qint64 ExportCopier::copyPages(qint64 bookId)
{
    Statement &read = m_readPages->with(bookId);
    qint64 copied = 0;
    bool first = true;
    while (read.step()) {
        std::optional<qint64> pageId;
        if (sqlite3_column_type(read.handle(), 0) == SQLITE_INTEGER)
            pageId = sqlite3_column_int64(read.handle(), 0);
        else
            pageId = wholeNumber(QVariant(read.text(0)));
        if (!pageId)
            continue; // a page without an id cannot be opened in any library
        // The first page found decides: a book whose first page is there was copied before.
        if (std::exchange(first, false) && m_hasPage->with(*pageId).hasRow())
            break;
        m_insertPage->with(*pageId).bind(2, bookId);
        for (int column = 2; column < 5; ++column)
            m_insertPage->bindColumn(column + 1, read.handle(), column);
        m_insertPage->run();
        ++copied;
    }
    sqlite3_reset(read.handle());
    return copied;
}

void ExportCopier::link(qint64 bookId, qint64 subjectId)
{
    if (!m_hasLink->with(bookId).bind(2, subjectId).hasRow())
        m_insertLink->with(bookId).bind(2, subjectId).run();
}
