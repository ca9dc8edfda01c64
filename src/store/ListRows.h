#pragma once

#include <iterator>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "store/ListRow.h"

// The rows of a long list kept flat: every title in one text buffer, each row its place in it
// and its id. A list of 100,000 books is then two blocks of memory instead of 200,000 strings,
// and a copy shares both blocks, so the rows move from the statement into the list's model
// without a copy of their texts. Ids that are whole numbers are kept as numbers and given as
// their decimal text; any other id is kept as its text.
class ListRows
{
public:
    ListRows() = default;
    ListRows(const QList<ListRow> &rows);

    void reserve(qsizetype rows, qsizetype characters);
    void append(QStringView title, qint64 id);
    void append(QStringView title, QStringView id);
    // The title written after `indent` spaces, in one step.
    void appendIndented(qsizetype indent, QStringView title, qint64 id);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Valid while the rows live and are not appended to.
    QStringView titleView(qsizetype row) const;
    QString title(qsizetype row) const { return titleView(row).toString(); }
    QString id(qsizetype row) const;
    ListRow at(qsizetype row) const { return {title(row), id(row)}; }
    QList<ListRow> toList() const;
    QStringList titles() const;
    QStringList ids() const;

    // The rows put into the order given: the row for place i is the one at positions[i]. The
    // texts stay where they are; only the rows' places move.
    void reorder(const QList<qsizetype> &positions);

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ListRow;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = ListRow;

        const_iterator() = default;
        const_iterator(const ListRows *rows, qsizetype row)
            : m_rows(rows),
              m_row(row)
        {
        }
        ListRow operator*() const { return m_rows->at(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_row;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_row == b.m_row; }

    private:
        const ListRows *m_rows = nullptr;
        qsizetype m_row = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const ListRows &a, const ListRows &b);

private:
    // A number id has idLength -1; otherwise the id is text in the buffer at idStart.
    struct Row
    {
        qsizetype titleStart;
        qsizetype idStart;
        qint64 id;
        qint32 titleLength;
        qint32 idLength;
    };

    qsizetype appendText(QStringView text);

    QString m_text;
    QList<Row> m_rows;
};
