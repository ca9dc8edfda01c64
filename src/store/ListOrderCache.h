#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "store/PersianTitleOrder.h"

// The Persian order of a long list, kept in the user's cache from one activation and one run
// to the next. Working it out (a collation key per title, then the sort) is most of the cost
// of showing 100,000 books, and the order depends only on the titles in the order the engine
// reads them and on the collator: it is kept with their fingerprint and the collator's version,
// and taken again only while both are the same. A changed title, a row more or less, another
// ICU: the file misses, and the order is worked out afresh and kept.
//
// The file is read as anything else is: a file that is not exactly an order of this many rows
// (cut short, damaged, a link, a FIFO, a folder) is a miss, and a file that cannot be written is
// no error; the list is right either way.
class ListOrderCache
{
public:
    // Shorter lists are sorted in less time than a file takes to read.
    static constexpr qsizetype kShortestKept = 1000;

    // The file of one list of a library, in the user's cache; empty for a library without a
    // file (one in memory), which keeps nothing.
    static QString fileFor(const QString &libraryPath, const QString &listName);

    explicit ListOrderCache(QString filePath);

    // What titles.order(textAt) gives, from the file when it holds this list's order; else
    // worked out and written there.
    QList<qsizetype> order(PersianTitleOrder &titles, const PersianTitleOrder::TextAt &textAt) const;

private:
    std::optional<QList<qsizetype>> read(const QByteArray &header, qsizetype rows) const;
    void write(const QByteArray &header, const QList<qsizetype> &positions) const;

    QString m_path;
};
