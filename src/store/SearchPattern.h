#pragma once

#include <QString>
#include <QStringList>

// A search phrase as the statements use it: folded (PersianFold), with "%" and "_" keeping
// their meaning as the engine's LIKE wildcards.
class SearchPattern
{
public:
    // A trigram index knows nothing of runs shorter than this.
    static constexpr int kIndexRunLength = 3;

    // searchPhrase already carries the two spaces of exact mode.
    explicit SearchPattern(const QString &searchPhrase);

    const QString &folded() const { return m_folded; }
    // "%" + folded + "%": what a folded column is compared with.
    QString likePattern() const;
    bool hasWildcards() const;
    // The stretches between wildcards that are at least kIndexRunLength code points long:
    // every hit contains all of them. Empty when the index cannot narrow the search.
    const QStringList &indexRuns() const { return m_runs; }
    // An FTS5 query of a trigram table: every trigram of every index run, each once, joined by
    // AND. It matches every row that holds the phrase and may match more: the candidates are
    // then compared with the pattern.
    QString indexQuery() const;

private:
    QString m_folded;
    QStringList m_runs;
};
