#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "store/SearchKind.h"

class Library;
class QSqlQuery;
class SearchIndex;
class SearchPattern;

// What the search window asks: its inputs as they stand when a page is queried.
struct SearchRequest
{
    SearchKind kind = SearchKind::Book;
    bool firstColumn = true;  // the kind's first check box (titles)
    bool secondColumn = true; // the kind's second check box (page text, descriptions)
    bool exact = false;       // exact mode: the phrase must have a space on each side
    QString phrase;           // as typed
    int page = 1;             // result page, from 1

    // The phrase as searched and marked: in exact mode one space on each side.
    QString searchPhrase() const;
};

struct SearchHit
{
    qint64 number = 0;  // running number over all pages, from 1
    qint64 rowId = 0;   // the id of the row found (page or item)
    QString title;      // the row's title cut to its first 80 characters; NULL reads as empty
    qint64 openId = -1; // what the viewer opens: the page's book, or the item; -1 if unreadable
    QString rowKey;     // page id, item id, or for photos subject_id/id+extension
};

struct SearchResult
{
    qint64 total = -1; // counted only for page 1; -1 on later pages
    QList<SearchHit> hits;
};

// The search statements. Hits come in ascending id of the searched table, so every page
// shows each hit exactly once; only the asked page is read. The phrase is always a bound
// parameter. Letters match as PersianFold folds them (the engine functions fold and
// folded_like). With a ready SearchIndex the index
// answers; otherwise, and for phrases the index cannot narrow, every row is read.
class SearchQuery
{
public:
    static constexpr int kPageSize = 15;
    static constexpr int kTitleLength = 80;
    // Page 1 through the index first reads this many rows in id order: a phrase on most rows
    // has its fifteen hits there, found sooner than by gathering every candidate.
    static constexpr int kFirstRows = 32;
    enum class Route { Nothing, Scan, Index };

    explicit SearchQuery(const Library &library, SearchIndex *index = nullptr);
    // On a connection of its own with the index file attached already, as SearchIndex checked
    // it for the searched kind (a count beside the window): the index names the candidates
    // whenever the phrase lets it, and a failing index leaves the answer to the scan.
    struct IndexAttached
    {
    };
    SearchQuery(const Library &library, IndexAttached);

    // The number of hits of the request's inputs, whatever its page.
    qint64 count(const SearchRequest &request) const;
    // The hits of the request's page.
    QList<SearchHit> hits(const SearchRequest &request) const;
    // Both for page 1, only the hits for later pages (the window keeps the first total).
    SearchResult run(const SearchRequest &request) const;
    // How the request would be answered now.
    Route route(const SearchRequest &request) const;

private:
    struct Plan;
    Plan plan(const SearchRequest &request) const;
    QSqlQuery exec(const Plan &plan, bool countOnly, qint64 offset, qint64 firstRows = 0) const;
    template <typename Read> auto withFallback(const SearchRequest &request, Read read) const;

    const Library &m_library;
    SearchIndex *m_index;
    bool m_indexAttached = false;
};

// A title cut to at most length characters as a reader counts them (grapheme clusters): never
// inside a surrogate pair, and never between a letter and its combining marks.
QString cutTitle(const QString &title, int length = SearchQuery::kTitleLength);
