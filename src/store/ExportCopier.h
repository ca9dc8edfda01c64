#pragma once

#include <memory>

#include <QString>

class Library;
class SqliteStatement;

// The statements an export runs for every book, prepared once for the whole run: a book, its
// pages, its subject links and its subjects copied from the library into the export target
// value for value, without turning 4 KB pages into text and back. Titles and authors are
// trimmed of blanks as they are copied; ids keep their values. Engine failures are thrown as
// LibraryError.
class ExportCopier
{
public:
    ExportCopier(const Library &source, const Library &target);
    ~ExportCopier();
    ExportCopier(const ExportCopier &) = delete;
    ExportCopier &operator=(const ExportCopier &) = delete;

    struct Book
    {
        bool found = false;  // the library has the book
        bool copied = false; // it was not in the target yet, and is now
        QString title;       // trimmed
        QString pic1;        // the cover's suffix, empty for none
    };
    Book copyBook(qint64 bookId);
    // Copies every page of the book unless the target already has its first page; returns
    // the number copied. A page whose id is no whole number is passed over.
    qint64 copyPages(qint64 bookId);
    // Files the book under the subject in the target unless it is filed there already.
    void link(qint64 bookId, qint64 subjectId);

private:
    std::unique_ptr<SqliteStatement> m_readBook;
    std::unique_ptr<SqliteStatement> m_hasBook;
    std::unique_ptr<SqliteStatement> m_insertBook;
    std::unique_ptr<SqliteStatement> m_readPages;
    std::unique_ptr<SqliteStatement> m_hasPage;
    std::unique_ptr<SqliteStatement> m_insertPage;
    std::unique_ptr<SqliteStatement> m_hasLink;
    std::unique_ptr<SqliteStatement> m_insertLink;
};
