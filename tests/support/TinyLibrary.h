#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include <QVariant>

#include "store/MediaKind.h"

class QImage;

class Library;

// A small library made inside a test: "info.dat" with the full schema in a folder, filled
// row by row with what the test needs.
class TinyLibrary
{
public:
    explicit TinyLibrary(const QString &folder);
    // More rows for the library already in the folder, which the program may hold open; opened
    // even when it carries views or triggers, which the program would refuse.
    struct Existing
    {
    };
    TinyLibrary(const QString &folder, Existing);
    ~TinyLibrary();

    const QString &folder() const { return m_folder; }
    Library &db() const { return *m_library; }

    // kind: "" for books, "Film", "Sound" or "Photo".
    TinyLibrary &subject(MediaKind kind, qint64 id, qint64 parentId, const QVariant &title);
    TinyLibrary &book(qint64 id, const QVariant &title, const QString &pic1 = {});
    TinyLibrary &bookDetails(qint64 id, const QString &author, const QString &translator, const QString &publisher,
                             const QVariant &year, const QString &isbn, const QVariant &volumes,
                             const QString &description);
    TinyLibrary &file(qint64 bookId, qint64 subjectId);
    TinyLibrary &page(qint64 id, qint64 bookId, const QVariant &title, const QString &content, int priority);
    TinyLibrary &item(MediaKind kind, qint64 id, const QVariant &title, qint64 subjectId, const QString &extension = {},
                      const QString &description = {});
    // Seven books, ids 1 to 7, whose titles mix the Arabic letter forms ي and ك with the
    // Persian ی and ک, as old libraries do.
    TinyLibrary &mixedLetterFormBooks();
    TinyLibrary &style(qint64 id, const QString &title, const QVariant &format);
    // Writes a small file below the folder (a blank page, a picture, a theme INI).
    TinyLibrary &writeFile(const QString &relativePath, const QByteArray &bytes);
    // A picture's file as a library would hold it ("PNG", "JPEG", ...).
    static QByteArray encodedPicture(const QImage &image, const char *format);

    // Closes the connection so the program can open the file itself.
    void close();

private:
    QString m_folder;
    std::unique_ptr<Library> m_library;
};
