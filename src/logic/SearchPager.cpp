/*
 * Keeps the page number and the counted total between queries. request stamps the page on the
 * inputs, accept records page 1's total and whether the page was full, and slotsFor fills the
 * slots' captions.
 */
#include "logic/SearchPager.h"

const QString SearchPager::kCreditKeyword = QStringLiteral("ganjine_credits");

QString SearchPager::creditText()
{
    return QStringLiteral(
        "گنجینه، نمایشگر کتابخانه‌های چندرسانه‌ای فارسی، ۱۴۰۵");
}

bool SearchPager::next()
{
    // Counted: total 31 on page 2 of 15 slots gives 30 < 31, so a page 3 exists. Uncounted: only a
    // full last page allows a next one.
    if (isCounted() ? qint64(m_page) * kSlotCount >= m_total : !m_pageFull)
        return false;
    ++m_page;
    return true;
}

bool SearchPager::previous()
{
    if (m_page < 2)
        return false;
    --m_page;
    return true;
}

SearchRequest SearchPager::request(SearchRequest inputs)
{
    inputs.page = m_page;
    m_kind = inputs.kind;
    m_phrase = inputs.searchPhrase();
    return inputs;
}

QList<ResultSlot> SearchPager::accept(const SearchRequest &request, const SearchResult &result)
{
    // Only page 1 sets the total; -1 means it is still being counted, and anything lower is raised
    // to -1.
    if (request.page <= 1)
        m_total = qMax<qint64>(result.total, -1);
    // Read by next() while the total is still uncounted.
    m_pageFull = result.hits.size() >= SearchQuery::kPageSize;
    return slotsFor(request, result.hits);
}

QList<ResultSlot> SearchPager::initialSlots()
{
    QList<ResultSlot> filled(kSlotCount);
    for (ResultSlot &slot : filled)
        slot.text = QStringLiteral("-");
    return filled;
}

QString SearchPager::separator(int slot)
{
    return slot <= 9 ? QStringLiteral("  . ") : QStringLiteral(" . ");
}

QList<ResultSlot> SearchPager::slotsFor(const SearchRequest &request, const QList<SearchHit> &hits)
{
    QList<ResultSlot> filled(kSlotCount);
    int slot = 0;
    // Compared with the phrase as searched: in exact mode its two spaces never match.
    if (request.searchPhrase() == kCreditKeyword)
        filled[slot++].text = creditText();
    for (const SearchHit &hit : hits) {
        if (slot == kSlotCount)
            break;
        ResultSlot &shown = filled[slot++];
        // slot has already been incremented, so the separator follows the 1-based slot: the first
        // hit gets separator(1).
        shown.text = QString::number(hit.number) + separator(slot) + hit.title;
        shown.openId = hit.openId;
        shown.rowKey = hit.rowKey;
        shown.isHit = true;
    }
    return filled;
}
