#include "DemoDatabase.h"

#include "DemoCatalogue.h"
#include "Library.h"
#include "MediaKind.h"

namespace {

void insertSubjects(const Library &library, MediaKind kind, const QList<DemoSubject> &subjects)
{
    const QString sql = QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)")
                            .arg(MediaKinds::subjectTable(kind));
    for (const DemoSubject &subject : subjects)
        library.exec(sql, {subject.id, subject.parentId, subject.title});
}

void insertStyles(const Library &library, const QList<DemoStyle> &styles)
{
    // The pages name their classes by these ids, so they are given rather than left to
    // the database.
    for (const DemoStyle &style : styles)
        library.exec(QStringLiteral("insert into styles (id, title, format) values (?, ?, ?)"),
                     {style.id, style.title, style.format});
}

void insertPages(const Library &library, const DemoBook &book, int &nextPageId)
{
    // Some books had their pages typed in last to first, as happens in real libraries:
    // their ids then run against their order, which only `priority` gives.
    const bool enteredBackwards = book.id % 3 == 0;
    const int count = int(book.pages.size());
    for (int i = 0; i < count; ++i) {
        const int id = nextPageId + (enteredBackwards ? count - 1 - i : i);
        const DemoPage &page = book.pages.at(i);
        library.exec(QStringLiteral("insert into book_index (id, book_id, title, content, priority) "
                                    "values (?, ?, ?, ?, ?)"),
                     {id, book.id, page.title, page.content, (i + 1) * 10});
    }
    nextPageId += count;
}

void insertBook(const Library &library, const DemoBook &book, int &nextPageId)
{
    library.exec(QStringLiteral("insert into book_info (id, title, author, translator, publisher, "
                                "pub_year, isbn, vol_num, description, pic1) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {book.id, book.title, book.author, book.translator, book.publisher, book.year,
                  book.isbn, book.volumes, book.description, book.cover});
    for (int subject : book.subjects)
        library.exec(QStringLiteral("insert into book_subjects (book_id, subject_id) values (?, ?)"),
                     {book.id, subject});
    insertPages(library, book, nextPageId);
}

void insertMedia(const Library &library, MediaKind kind, const QList<DemoMedia> &items)
{
    const QString sql = QStringLiteral("insert into %1 (id, title, extension, subject_id, description) "
                                       "values (?, ?, ?, ?, ?)")
                            .arg(MediaKinds::itemTable(kind));
    for (const DemoMedia &item : items)
        library.exec(sql, {item.id, item.title, item.extensionNull ? QVariant() : QVariant(item.extension),
                           item.subjectId, item.description});
}

} // namespace

namespace DemoDatabase {

void insert(const Library &library, const DemoCatalogue &catalogue)
{
    library.transaction();
    for (auto it = catalogue.subjects.begin(); it != catalogue.subjects.end(); ++it)
        insertSubjects(library, it.key(), it.value());
    insertStyles(library, catalogue.styles);
    // Page ids run through the whole library, as a page is also found by its id alone
    // when a search hit opens it.
    int nextPageId = 1;
    for (const DemoBook &book : catalogue.books)
        insertBook(library, book, nextPageId);
    for (auto it = catalogue.media.begin(); it != catalogue.media.end(); ++it)
        insertMedia(library, it.key(), it.value());
    library.commit();
}

} // namespace DemoDatabase
