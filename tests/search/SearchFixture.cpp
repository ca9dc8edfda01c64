/*
 * Builds a throwaway library in a temporary folder, fills it with pages and items through plain
 * SQL inserts, and offers two queries over the same rows: one that reads every row and one that
 * goes through a SearchIndex kept in that folder. The index is made on the first buildIndex call
 * and can be closed and opened again on the same file. The free helpers flatten hits to row ids,
 * walk every page of a request, and build requests from their inputs.
 */
#include "search/SearchFixture.h"

#include <QSignalSpy>
#include <QTest>

#include "store/Library.h"
#include "store/SearchIndex.h"

// m_dir is declared before m_library, so the temporary folder already exists when the library file
// is created in it.
SearchFixture::SearchFixture()
    : m_library(Library::create(m_dir.filePath(QStringLiteral("info.dat"))))
{
}

SearchFixture::~SearchFixture()
{
    // The index is closed first, ahead of the library it was opened on and the folder that holds
    // both files.
    m_index.reset();
}

QString SearchFixture::libraryPath() const
{
    return m_library->path();
}

QString SearchFixture::indexPath() const
{
    return m_dir.filePath(QStringLiteral("info.search"));
}

SearchFixture &SearchFixture::page(qint64 id, qint64 bookId, const QVariant &title, const QVariant &content)
{
    // The page's id is also written as its priority.
    m_library->exec(
        QStringLiteral("insert into book_index (id, book_id, title, content, priority) values (?, ?, ?, ?, ?)"),
        {id, bookId, title, content, id});
    return *this;
}

SearchFixture &SearchFixture::item(SearchKind kind, qint64 id, const QVariant &title, const QVariant &description,
                                   qint64 subjectId, const QVariant &extension)
{
    // The table is picked by kind, so this one insert fills every item table; each takes the same
    // five columns.
    m_library->exec(
        QStringLiteral("insert into %1 (id, title, description, subject_id, extension) values (?, ?, ?, ?, ?)")
            .arg(SearchKinds::table(kind)),
        {id, title, description, subjectId, extension});
    return *this;
}

bool SearchFixture::buildIndex()
{
    // Made only on the first call; later calls reuse the object and call start again, which is how
    // a reopened index gets checked.
    if (!m_index)
        m_index = std::make_unique<SearchIndex>(*m_library, indexPath());
    m_index->start();
    // Polls up to 60 seconds, so a build that never reaches Ready makes this return false.
    return QTest::qWaitFor([this] { return m_index->state() == SearchIndex::State::Ready; }, 60000);
}

void SearchFixture::reopenIndex()
{
    // The old index is destroyed before the new one is made, so two objects never hold the same
    // file at once.
    m_index.reset();
    m_index = std::make_unique<SearchIndex>(*m_library, indexPath());
}

SearchQuery SearchFixture::scan() const
{
    // No index is given, so every request is answered by reading rows.
    return SearchQuery(*m_library);
}

SearchQuery SearchFixture::indexed() const
{
    // Null if buildIndex was never called.
    return SearchQuery(*m_library, m_index.get());
}

QList<qint64> rowIds(const QList<SearchHit> &hits)
{
    QList<qint64> ids;
    for (const SearchHit &hit : hits)
        ids.append(hit.rowId);
    return ids;
}

QList<qint64> allRowIds(const SearchQuery &query, SearchRequest request)
{
    QList<qint64> ids;
    // Pages count from 1. A page shorter than kPageSize ends the walk, so 30 hits with a page size
    // of 15 cost a third query that comes back empty.
    for (request.page = 1;; ++request.page) {
        const QList<SearchHit> hits = query.hits(request);
        ids += rowIds(hits);
        if (hits.size() < SearchQuery::kPageSize)
            return ids;
    }
}

SearchRequest request(SearchKind kind, bool first, bool second, bool exact, const QString &phrase)
{
    // Fields not set here keep SearchRequest's defaults.
    SearchRequest r;
    r.kind = kind;
    r.firstColumn = first;
    r.secondColumn = second;
    r.exact = exact;
    r.phrase = phrase;
    return r;
}
