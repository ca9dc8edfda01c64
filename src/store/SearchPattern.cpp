#include "store/SearchPattern.h"

#include "store/PersianFold.h"

namespace {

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

QString SearchPattern::indexQuery(const QStringList &columns) const
{
    QStringList phrases;
    for (QString run : m_runs)
        phrases.append(u'"' + run.replace(u'"', QStringLiteral("\"\"")) + u'"');
    return u'{' + columns.join(u' ') + QStringLiteral("} : (") + phrases.join(QStringLiteral(" AND ")) + u')';
}
