#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

class QVariant;

// The order "order by title collate PERSIAN" gives rows, worked out in memory from their titles
// read in the engine's scan order: the collation's keys are made once per title and compared
// as bytes, instead of the collator being called for each of the sort's millions of
// comparisons. As the engine does, it orders by storage class first (NULL, numbers by value,
// text by the Persian collation, then blobs by their bytes), and keeps rows of equal titles in
// the order they came. Texts are read back through the caller's TextAt, and their keys are
// made only when the order is worked out, so an order found in a cache (ListOrderCache) costs
// no key at all.
class PersianTitleOrder
{
public:
    void reserve(qsizetype rows);
    // The title of the next row, as Qt SQL returned it (null for NULL); a text is the one
    // its toString() gives.
    void append(const QVariant &title);
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    // A text title: TextAt gives it back when it is needed.
    void appendText();
    void appendBlob(QByteArrayView bytes);

    // The text of the row at a position, as it was appended. Valid until the order is applied.
    using TextAt = std::function<QStringView(qsizetype position)>;

    qsizetype size() const { return qsizetype(m_rows.size()); }
    // The positions of the rows appended, in the order the list shows them; sorts in place.
    QList<qsizetype> order(const TextAt &textAt);
    // A 64-bit digest of every title appended, in order, with its storage class: the order
    // depends on nothing else, so two lists of the same fingerprint have the same order.
    // Taken before order(), which sorts the rows in place.
    quint64 fingerprint(const TextAt &textAt) const;
    // Positions applied in place, cycle by cycle: the row for place i is at positions[i];
    // each row moves once.
    template <typename Swap> static void applyOrder(QList<qsizetype> positions, Swap swap)
    {
        for (qsizetype i = 0; i < positions.size(); ++i) {
            qsizetype place = i;
            while (positions[place] != i) {
                const qsizetype from = positions[place];
                swap(place, from);
                positions[place] = place;
                place = from;
            }
            positions[place] = place;
        }
    }

private:
    enum class StorageClass : quint8 { Null, Number, Text, Blob };

    // The first eight bytes of a key as a number decide most comparisons without a look at
    // the rest, which stays in m_keys. A number's value takes the place of the head.
    struct Row
    {
        union {
            quint64 head;
            qint64 integer;
            double real;
        };
        quint32 tailStart;
        qint32 tailLength;
        qint32 keyLength;
        quint32 position;
        StorageClass storage;
        bool integral;
    };

    void appendRow(const Row &row);
    void setKey(Row &row, qsizetype keyStart) const;
    void makeTextKeys(const TextAt &textAt);
    bool before(const Row &a, const Row &b, const TextAt &textAt) const;

    std::vector<Row> m_rows;
    QByteArray m_keys;
};
