#include "demo/DemoDatabase.h"

#include "demo/DemoCatalogue.h"
#include "store/BookQueries.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
#include "store/StyleQueries.h"
#include "store/SubjectQueries.h"

namespace {

void insertSubjects(const Library &library, MediaKind kind, const QList<DemoSubject> &subjects)
{
    for (const DemoSubject &subject : subjects)
        SubjectQueries::insert(library, kind, {subject.id, subject.parentId, subject.title});
}

void insertStyles(const Library &library, const QList<DemoStyle> &styles)
{
    for (const DemoStyle &style : styles)
        StyleQueries::insert(library, {style.id, style.title, style.format});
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
        BookQueries::insertPage(library, {id, book.id, page.title, page.content, (i + 1) * 10});
    }
    nextPageId += count;
}

void insertBook(const Library &library, const DemoBook &book, int &nextPageId)
{
    // A detail missing from the catalogue is a null variant, whose null text is stored as NULL.
    BookQueries::insert(library,
                        {book.id, book.title, book.author.toString(), book.translator.toString(),
                         book.publisher.toString(), book.year.toString(), book.isbn.toString(),
                         QString::number(book.volumes), book.description.toString(), book.cover});
    for (int subject : book.subjects)
        BookQueries::file(library, book.id, subject);
    insertPages(library, book, nextPageId);
}

void insertMedia(const Library &library, MediaKind kind, const QList<DemoMedia> &items)
{
    for (const DemoMedia &item : items)
        MediaQueries::insert(
            library, kind,
            {item.id, item.title, item.extension, item.subjectId, item.description, !item.extensionNull});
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
