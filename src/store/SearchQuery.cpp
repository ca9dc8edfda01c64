#include "store/SearchQuery.h"

#include <QSqlQuery>
#include <QTextBoundaryFinder>

#include "store/FoldedLike.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexSchema.h"
#include "store/SearchPattern.h"

QString SearchRequest::searchPhrase() const
{
    return exact ? u' ' + phrase + u' ' : phrase;
}

// Characters as a reader sees them: a letter with its diacritics, a surrogate pair, an emoji
// sequence each count once and are kept or dropped whole.
QString cutTitle(const QString &title, int length)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, title);
    qsizetype end = 0;
    for (int count = 0; count < length && end < title.size(); ++count) {
        const qsizetype next = characters.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return title.left(end);
}

struct SearchQuery::Plan
{
    Route route = Route::Nothing;
    SearchKind kind = SearchKind::Book;
    QStringList columns;   // the ticked columns of the searched table
    QStringList ftsTables; // the index's tables of the same columns
    QString foldedPhrase;
    QString indexQuery;
};

SearchQuery::SearchQuery(const Library &library, SearchIndex *index)
    : m_library(library),
      m_index(index)
{
}

SearchQuery::SearchQuery(const Library &library, IndexAttached)
    : m_library(library),
      m_index(nullptr),
      m_indexAttached(true)
{
}

SearchQuery::Plan SearchQuery::plan(const SearchRequest &request) const
{
    Plan plan;
    plan.kind = request.kind;
    if (request.firstColumn) {
        plan.columns.append(SearchKinds::firstColumn(request.kind));
        plan.ftsTables.append(SearchIndexSchema::ftsFirst(request.kind));
    }
    if (request.secondColumn) {
        plan.columns.append(SearchKinds::secondColumn(request.kind));
        plan.ftsTables.append(SearchIndexSchema::ftsSecond(request.kind));
    }
    if (plan.columns.isEmpty())
        return plan;
    const SearchPattern pattern(request.searchPhrase());
    plan.foldedPhrase = pattern.folded();
    plan.route = Route::Scan;
    if (!pattern.indexRuns().isEmpty() && (m_indexAttached || (m_index && m_index->canAnswer(request.kind)))) {
        plan.route = Route::Index;
        plan.indexQuery = pattern.indexQuery();
    }
    return plan;
}

SearchQuery::Route SearchQuery::route(const SearchRequest &request) const
{
    return plan(request).route;
}

namespace {

QString selectedColumns(SearchKind kind)
{
    return kind == SearchKind::Book ? QStringLiteral("b.id, b.book_id, b.title")
                                    : QStringLiteral("b.id, b.title, b.subject_id, b.extension");
}

} // namespace

// Table and column names come from SearchKinds and SearchIndexSchema only; the phrase and the
// page are bound.
QSqlQuery SearchQuery::exec(const Plan &plan, bool countOnly, qint64 offset, qint64 firstRows) const
{
    const QString table = QStringLiteral("main.") + SearchKinds::table(plan.kind);
    QStringList comparisons;
    QVariantList params;
    if (firstRows > 0)
        params.append(firstRows);
    for (const QString &column : plan.columns)
        comparisons.append(QStringLiteral("%1(b.%2, ?)").arg(QLatin1String(kFoldedLikeFunction), column));
    const QString condition = u'(' + comparisons.join(QStringLiteral(" OR ")) + u')';

    // The index only names candidates (a row holding every trigram of the phrase, or a stale
    // or forged entry); each is compared with the library's own row, as the scan compares.
    const QString from = firstRows > 0 ? QStringLiteral("(SELECT * FROM %1 ORDER BY id LIMIT ?) b").arg(table)
                                       : table + QStringLiteral(" b");
    QString where = condition;
    if (plan.route == Route::Index) {
        QStringList candidates;
        for (const QString &fts : plan.ftsTables) {
            candidates.append(QStringLiteral("SELECT rowid FROM %1.%2(?)").arg(SearchIndexSchema::kAttachName, fts));
            params.append(plan.indexQuery);
        }
        where = QStringLiteral("b.id IN (%1) AND %2").arg(candidates.join(QStringLiteral(" UNION ")), condition);
    }
    for (qsizetype i = 0; i < plan.columns.size(); ++i)
        params.append(plan.foldedPhrase);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(countOnly ? QStringLiteral("count(*)") : selectedColumns(plan.kind), from);
    sql += QStringLiteral(" WHERE ") + where;
    if (!countOnly) {
        sql += QStringLiteral(" ORDER BY b.id LIMIT ? OFFSET ?");
        params << kPageSize << offset;
    }
    return m_library.query(sql, params);
}

// A broken or vanished index file must not cost the user the search: the scan answers, and
// the index is told so that it can be made again.
template <typename Read> auto SearchQuery::withFallback(const SearchRequest &request, Read read) const
{
    Plan chosen = plan(request);
    if (chosen.route == Route::Index) {
        try {
            return read(chosen);
        } catch (const LibraryError &error) {
            if (m_index)
                m_index->reportFailure(error.message());
            chosen.route = Route::Scan;
        }
    }
    return read(chosen);
}

qint64 SearchQuery::count(const SearchRequest &request) const
{
    return withFallback(request, [this](const Plan &plan) -> qint64 {
        if (plan.route == Route::Nothing)
            return 0;
        QSqlQuery query = exec(plan, true, 0);
        return query.next() ? query.value(0).toLongLong() : 0;
    });
}

namespace {

qint64 integerOr(const QVariant &value, qint64 fallback)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return !value.isNull() && ok ? number : fallback;
}

QString textOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

SearchHit hitOf(const QSqlQuery &query, SearchKind kind, qint64 number)
{
    SearchHit hit;
    hit.number = number;
    hit.rowId = query.value(0).toLongLong();
    if (kind == SearchKind::Book) {
        hit.openId = integerOr(query.value(1), -1);
        hit.title = cutTitle(textOrEmpty(query.value(2)));
        hit.rowKey = QString::number(hit.rowId);
        return hit;
    }
    hit.openId = hit.rowId;
    hit.title = cutTitle(textOrEmpty(query.value(1)));
    hit.rowKey = kind == SearchKind::Photo
        ? textOrEmpty(query.value(2)) + u'/' + QString::number(hit.rowId) + textOrEmpty(query.value(3))
        : QString::number(hit.rowId);
    return hit;
}

} // namespace

QList<SearchHit> SearchQuery::hits(const SearchRequest &request) const
{
    const qint64 offset = qint64(qMax(request.page, 1) - 1) * kPageSize;
    return withFallback(request, [this, offset](const Plan &plan) {
        QList<SearchHit> hits;
        if (plan.route == Route::Nothing)
            return hits;
        // Every row up to the last one read is compared, so fifteen hits among the first rows
        // are the first fifteen of all; fewer, and the index names the candidates.
        if (plan.route == Route::Index && offset == 0) {
            Plan firstRows = plan;
            firstRows.route = Route::Scan;
            QSqlQuery query = exec(firstRows, false, 0, kFirstRows);
            while (query.next())
                hits.append(hitOf(query, plan.kind, hits.size() + 1));
            if (hits.size() == kPageSize)
                return hits;
            hits.clear();
        }
        QSqlQuery query = exec(plan, false, offset);
        while (query.next())
            hits.append(hitOf(query, plan.kind, offset + hits.size() + 1));
        return hits;
    });
}

SearchResult SearchQuery::run(const SearchRequest &request) const
{
    SearchResult result;
    if (request.page <= 1)
        result.total = count(request);
    result.hits = hits(request);
    return result;
}
