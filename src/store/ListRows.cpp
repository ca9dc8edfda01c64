/*
 * Keeps each title, and any id given as text, in one shared buffer, with each Row holding offsets
 * and lengths into it. The constructor sums every character first, so the buffer is reserved once
 * before the appends. Readers slice the buffer by those offsets. reorder moves only the Row
 * records and leaves the text where it is, so every offset stays valid.
 */
#include "store/ListRows.h"

#include <algorithm>
#include <utility>

#include "store/PersianTitleOrder.h"

ListRows::ListRows(const QList<ListRow> &rows)
{
    // Example: rows "ab"/"1" and "c"/"22" reserve 6 characters, so the appends below never grow
    // the buffer again.
    qsizetype characters = 0;
    for (const ListRow &row : rows)
        characters += row.title.size() + row.id.size();
    reserve(rows.size(), characters);
    for (const ListRow &row : rows)
        append(row.title, row.id);
}

void ListRows::reserve(qsizetype rows, qsizetype characters)
{
    m_rows.reserve(rows);
    m_text.reserve(characters);
}

qsizetype ListRows::appendText(QStringView text)
{
    const qsizetype start = m_text.size();
    m_text.append(text);
    return start;
}

void ListRows::append(QStringView title, qint64 id)
{
    const qsizetype start = appendText(title);
    // idLength -1 marks a number id, which id() turns into decimal text; idStart is not read for
    // such a row.
    m_rows.append({start, 0, id, qint32(title.size()), -1});
}

void ListRows::append(QStringView title, QStringView id)
{
    const qsizetype titleStart = appendText(title);
    const qsizetype idStart = appendText(id);
    // The title and id lie back to back: title "ab" and id "x7" added to an empty buffer give
    // titleStart 0 and idStart 2.
    m_rows.append({titleStart, idStart, 0, qint32(title.size()), qint32(id.size())});
}

void ListRows::appendIndented(qsizetype indent, QStringView title, qint64 id)
{
    // Copied from a run of blanks: a resize for every row costs more than the copy.
    static const QString blanks(256, u' ');
    const qsizetype start = m_text.size();
    // Blanks are appended in slices of at most 256: an indent of 300 appends 256, then 44.
    for (qsizetype left = indent; left > 0; left -= blanks.size())
        m_text.append(QStringView(blanks).first(std::min(left, blanks.size())));
    m_text.append(title);
    // titleLength includes the indent, so titleView gives the blanks followed by the title.
    m_rows.append({start, 0, id, qint32(indent + title.size()), -1});
}

QStringView ListRows::titleView(qsizetype row) const
{
    const Row &entry = m_rows.at(row);
    return QStringView(m_text).sliced(entry.titleStart, entry.titleLength);
}

QString ListRows::id(qsizetype row) const
{
    const Row &entry = m_rows.at(row);
    if (entry.idLength < 0)
        return QString::number(entry.id);
    return QStringView(m_text).sliced(entry.idStart, entry.idLength).toString();
}

QList<ListRow> ListRows::toList() const
{
    QList<ListRow> rows;
    rows.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        rows.append(at(row));
    return rows;
}

QStringList ListRows::titles() const
{
    QStringList titles;
    titles.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        titles.append(title(row));
    return titles;
}

QStringList ListRows::ids() const
{
    QStringList ids;
    ids.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        ids.append(id(row));
    return ids;
}

void ListRows::reorder(const QList<qsizetype> &positions)
{
    Q_ASSERT(positions.size() == m_rows.size());
    // In place: a second list of rows as long as the first costs more in fresh memory than
    // the moves.
    Row *rows = m_rows.data();
    // Only the Row records are swapped; m_text is never touched, so each moved row still points at
    // its own text.
    PersianTitleOrder::applyOrder(positions, [rows](qsizetype a, qsizetype b) { std::swap(rows[a], rows[b]); });
}

bool operator==(const ListRows &a, const ListRows &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype row = 0; row < a.size(); ++row) {
        // Ids are compared as text, so a number id 7 equals a text id "7".
        if (a.titleView(row) != b.titleView(row) || a.id(row) != b.id(row))
            return false;
    }
    return true;
}
