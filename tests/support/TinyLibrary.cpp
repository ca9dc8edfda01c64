/*
 * Builds a library database for tests. Each filler method inserts or updates one row through the
 * Library's exec with bound values, then returns the object so calls chain. The first constructor
 * creates a new info.dat in the folder, and the second opens the one already there. writeFile and
 * encodedPicture make the loose files that sit beside a library. close drops the connection so the
 * program can take the file.
 */
#include "support/TinyLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "store/Library.h"
#include "store/MediaKind.h"

TinyLibrary::TinyLibrary(const QString &folder)
    : m_folder(folder),
      m_library(Library::create(folder + QStringLiteral("/info.dat")))
{
}

TinyLibrary::TinyLibrary(const QString &folder, Existing)
    : m_folder(folder),
      m_library(Library::open(folder + QStringLiteral("/info.dat"), Library::OpenMode::Automatic,
                              Library::Statements::Allowed))
{
}

// Defined here, where Library is a complete type, because the unique_ptr needs it to destroy the
// object.
TinyLibrary::~TinyLibrary() = default;

TinyLibrary &TinyLibrary::subject(MediaKind kind, qint64 id, qint64 parentId, const QVariant &title)
{
    // The table name comes from MediaKinds for the kind and is spliced into the SQL text; only the
    // values are bound.
    m_library->exec(
        QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)").arg(MediaKinds::subjectTable(kind)),
        {id, parentId, title});
    return *this;
}

TinyLibrary &TinyLibrary::book(qint64 id, const QVariant &title, const QString &pic1)
{
    m_library->exec(QStringLiteral("insert into book_info (id, title, pic1) values (?, ?, ?)"), {id, title, pic1});
    return *this;
}

TinyLibrary &TinyLibrary::mixedLetterFormBooks()
{
    return book(1, QStringLiteral("گلستان"))
        .book(2, QStringLiteral("بوستان"))
        .book(3, QStringLiteral("كليله و دمنه"))
        .book(4, QStringLiteral("يزد در تاریخ"))
        .book(5, QStringLiteral("دیوان حافظ"))
        .book(6, QStringLiteral("کوه و کویر"))
        .book(7, QStringLiteral("یوسف و زلیخا"));
}

TinyLibrary &TinyLibrary::bookDetails(qint64 id, const QString &author, const QString &translator,
                                      const QString &publisher, const QVariant &year, const QString &isbn,
                                      const QVariant &volumes, const QString &description)
{
    // Fills in a row made earlier by book; when no book has that id, the update matches no row.
    m_library->exec(QStringLiteral("update book_info set author=?, translator=?, publisher=?, pub_year=?, "
                                   "isbn=?, vol_num=?, description=? where id=?"),
                    {author, translator, publisher, year, isbn, volumes, description, id});
    return *this;
}

TinyLibrary &TinyLibrary::file(qint64 bookId, qint64 subjectId)
{
    m_library->exec(QStringLiteral("insert into book_subjects (book_id, subject_id) values (?, ?)"),
                    {bookId, subjectId});
    return *this;
}

TinyLibrary &TinyLibrary::page(qint64 id, qint64 bookId, const QVariant &title, const QString &content, int priority)
{
    m_library->exec(QStringLiteral("insert into book_index (id, book_id, title, content, priority) "
                                   "values (?, ?, ?, ?, ?)"),
                    {id, bookId, title, content, priority});
    return *this;
}

TinyLibrary &TinyLibrary::item(MediaKind kind, qint64 id, const QVariant &title, qint64 subjectId,
                               const QString &extension, const QString &description)
{
    m_library->exec(QStringLiteral("insert into %1 (id, title, extension, subject_id, description) "
                                   "values (?, ?, ?, ?, ?)")
                        .arg(MediaKinds::itemTable(kind)),
                    {id, title, extension, subjectId, description});
    return *this;
}

TinyLibrary &TinyLibrary::style(qint64 id, const QString &title, const QVariant &format)
{
    m_library->exec(QStringLiteral("insert into styles (id, title, format) values (?, ?, ?)"), {id, title, format});
    return *this;
}

TinyLibrary &TinyLibrary::writeFile(const QString &relativePath, const QByteArray &bytes)
{
    // For example, "skin/blank.htm" in folder /tmp/x gives /tmp/x/skin/blank.htm. Any missing
    // parent folders are made first.
    const QString path = m_folder + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    // A file that cannot be opened is skipped without a report, and the chain still goes on.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return *this;
}

void TinyLibrary::close()
{
    // Dropping the unique_ptr destroys the Library, so db() must not be called after this.
    m_library.reset();
}

QByteArray TinyLibrary::encodedPicture(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The image is encoded into memory through the buffer, not to disk. Quality 95 matters for
    // lossy formats such as JPEG.
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}
