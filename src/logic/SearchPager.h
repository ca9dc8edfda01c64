#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/SearchKind.h"
#include "store/SearchQuery.h"

// One of the fifteen result slots of the search window: its caption, and what a click on it
// opens.
struct ResultSlot
{
    QString text;
    qint64 openId = -1; // the page's book or the item; -1 opens nothing
    QString rowKey;     // page id, item id, or the photo's file name
    bool isHit = false; // false for empty slots and the credit slot

    bool opens() const { return isHit && openId >= 0; }
};

// The search window's paging and its result slots, without widgets. Every page runs the
// window's inputs as they stand then, for the page moved to; the total of hits is counted for
// page 1 and kept for the following pages, and decides whether there is a next page. The
// total may come after page 1's hits: until it does, a full page lets the reader go on.
class SearchPager
{
public:
    static constexpr int kSlotCount = SearchQuery::kPageSize;
    // Typed as the whole phrase, outside exact mode, this shows the credit in the first slot.
    static const QString kCreditKeyword;

    int page() const { return m_page; }
    // Hits of the last query of page 1; 0 before the first query, -1 while it is counted.
    qint64 total() const { return m_total; }
    bool isCounted() const { return m_total >= 0; }
    // The kind and phrase of the last query; no kind before the first.
    std::optional<SearchKind> kind() const { return m_kind; }
    const QString &searchPhrase() const { return m_phrase; }

    // A new search starts at page 1.
    void restart() { m_page = 1; }
    // Moves to the next page when the total has hits beyond this one, or, before the count
    // came, when this page is full; false when there is none.
    bool next();
    // Moves to the previous page; false on page 1.
    bool previous();

    // The request for the current page with these inputs; remembers its kind and phrase.
    SearchRequest request(SearchRequest inputs);
    // Takes in what the request of this page found and gives what the slots show. Page 1's
    // result without a total (-1) leaves the search uncounted until acceptTotal.
    QList<ResultSlot> accept(const SearchRequest &request, const SearchResult &result);
    // The count of the last page 1, arrived after its hits.
    void acceptTotal(qint64 total) { m_total = qMax<qint64>(total, 0); }

    // Before the first query every slot shows "-".
    static QList<ResultSlot> initialSlots();
    // The fifteen slots for a page of hits: the credit first when the phrase asks for it, then
    // the hits in order, the rest empty.
    static QList<ResultSlot> slotsFor(const SearchRequest &request, const QList<SearchHit> &hits);
    // "  . " for slots 1 to 9, " . " for 10 to 15: it follows the slot, not the number.
    static QString separator(int slot);
    static QString creditText();

private:
    int m_page = 1;
    qint64 m_total = 0;
    bool m_pageFull = false; // the last page shown had every slot's hit
    std::optional<SearchKind> m_kind;
    QString m_phrase;
};
