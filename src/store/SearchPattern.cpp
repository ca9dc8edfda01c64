/*
 * Folds a search phrase once, splits it at the LIKE wildcards % and _, and keeps the stretches
 * long enough for a trigram index; indexQuery turns those stretches into an FTS5 query, while
 * likePattern gives the pattern each candidate is then compared with.
 */
#include "store/SearchPattern.h"

#include "store/PersianFold.h"

namespace {

// Counts a surrogate pair once: a low surrogate right after a high one adds nothing, so a lone
// surrogate still counts as one.
qsizetype codePoints(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

bool isWildcard(QChar c)
{
    return c == u'%' || c == u'_';
}

} // namespace

SearchPattern::SearchPattern(const QString &searchPhrase)
    : m_folded(PersianFold::fold(searchPhrase))
{
    qsizetype start = 0;
    // Runs up to size inclusive so that the last stretch is closed too; for "ab%cdef" the runs are
    // "ab", dropped at two code points, and "cdef", kept.
    for (qsizetype i = 0; i <= m_folded.size(); ++i) {
        if (i < m_folded.size() && !isWildcard(m_folded.at(i)))
            continue;
        const QStringView run = QStringView(m_folded).mid(start, i - start);
        if (codePoints(run) >= kIndexRunLength)
            m_runs.append(run.toString());
        start = i + 1;
    }
}

QString SearchPattern::likePattern() const
{
    return u'%' + m_folded + u'%';
}

bool SearchPattern::hasWildcards() const
{
    return m_folded.contains(u'%') || m_folded.contains(u'_');
}

QString SearchPattern::indexQuery() const
{
    QStringList trigrams;
    for (const QString &run : m_runs) {
        // Where each code point starts: a trigram is three of them.
        QList<qsizetype> starts;
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (!(run.at(i).isLowSurrogate() && i > 0 && run.at(i - 1).isHighSurrogate()))
                starts.append(i);
        }
        starts.append(run.size());
        // For "cdef" starts is 0,1,2,3,4, so k takes 0 and 1 and gives "cde" and "def"; a run of
        // three code points gives exactly one trigram.
        for (qsizetype k = 0; k + kIndexRunLength < starts.size(); ++k) {
            QString trigram = run.mid(starts.at(k), starts.at(k + kIndexRunLength) - starts.at(k));
            trigram = u'"' + trigram.replace(u'"', QStringLiteral("\"\"")) + u'"';
            if (!trigrams.contains(trigram))
                trigrams.append(trigram);
        }
    }
    return trigrams.join(QStringLiteral(" AND "));
}
