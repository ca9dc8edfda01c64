#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "store/SearchKind.h"
#include "store/SearchQuery.h"

// A search of page 1 with the given inputs.
SearchRequest request(SearchKind kind, bool first, bool second, bool exact, const QString &phrase);

class Library;
class SearchIndex;

// A library made in the test, searched once by reading every row and once through its
// search index, so that every case checks both.
class SearchFixture
{
public:
    SearchFixture();
    ~SearchFixture();

    Library &library() const { return *m_library; }
    QString libraryPath() const;
    QString indexPath() const;

    SearchFixture &page(qint64 id, qint64 bookId, const QVariant &title, const QVariant &content);
    SearchFixture &item(SearchKind kind, qint64 id, const QVariant &title, const QVariant &description,
                        qint64 subjectId = 1, const QVariant &extension = QString());

    // Starts the index and waits until it is ready; false if it never gets there.
    bool buildIndex();
    SearchIndex *index() const { return m_index.get(); }
    // Closes the index (it records its stamp) and opens a new one on the same file.
    void reopenIndex();

    SearchQuery scan() const;
    SearchQuery indexed() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<SearchIndex> m_index;
};

// The row ids of hits, for comparing lists.
QList<qint64> rowIds(const QList<SearchHit> &hits);
// Every hit of a request, page after page.
QList<qint64> allRowIds(const SearchQuery &query, SearchRequest request);
