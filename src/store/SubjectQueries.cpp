#include "store/SubjectQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/LibraryTransaction.h"
#include "store/ListOrderCache.h"
#include "store/PersianTitleOrder.h"
#include "store/RowId.h"
#include "store/SqliteStatement.h"

namespace {

// A null text would be bound as NULL, which a title may not be: an empty title is stored empty.
QString storedTitle(const QString &title)
{
    return title.isNull() ? QStringLiteral("") : title;
}

} // namespace

namespace SubjectQueries {

std::optional<SubjectRecord> recordFrom(const QVariant &id, const QVariant &parentId, const QVariant &title)
{
    // A row without a usable id or parent names no subject, so neither it nor its descendants
    // can be reached from the top level: it is left out here already.
    const std::optional<qint64> subject = wholeNumber(id);
    const std::optional<qint64> parent = wholeNumber(parentId);
    if (!subject || !parent)
        return std::nullopt;
    return SubjectRecord{*subject, *parent, title.toString()};
}

QList<SubjectRecord> all(const Library &library, MediaKind kind, Order order)
{
    // By title, the rows are read in the engine's scan order, the one its sort of "order by title
    // collate PERSIAN" starts from and keeps for equal titles, and put into that order by sort
    // keys: the engine's sort would call the collator for every comparison. Read without Qt
    // SQL's row of variants, the values as it would give them. The lists are made at their size
    // once, and the order of a table read before is taken from the cache.
    const QString tableName = MediaKinds::subjectTable(kind);
    SqliteStatement count(library.handle(), QStringLiteral("select count(*) from %1").arg(tableName));
    const qsizetype expected = count.step() ? qsizetype(count.integer(0)) : 0;
    const QString orderBy = order == Order::AsStored ? QStringLiteral(" order by rowid") : QString();
    SqliteStatement read(library.handle(),
                         QStringLiteral("select id, parent_id, title from %1%2").arg(tableName, orderBy));
    QList<SubjectRecord> table;
    table.reserve(expected);
    PersianTitleOrder byTitle;
    if (order == Order::ByTitle)
        byTitle.reserve(expected);
    // Whole numbers and texts as the engine holds them; anything else as Qt SQL would give it,
    // to recordFrom's rules.
    const auto valueAt = [&read](int column) { return read.isNull(column) ? QVariant() : read.value(column); };
    const auto numberAt = [&](int column) {
        return read.type(column) == SqliteStatement::Integer ? std::optional<qint64>(read.integer(column))
                                                             : wholeNumber(valueAt(column));
    };
    while (read.step()) {
        const std::optional<qint64> id = numberAt(0);
        const std::optional<qint64> parentId = numberAt(1);
        if (!id || !parentId)
            continue;
        if (read.type(2) == SqliteStatement::Text) {
            table.append({*id, *parentId, read.textView16(2).toString()});
            if (order == Order::ByTitle)
                byTitle.appendText();
        } else {
            const QVariant title = valueAt(2);
            table.append({*id, *parentId, title.toString()});
            if (order == Order::ByTitle)
                byTitle.append(title);
        }
    }
    if (order == Order::ByTitle) {
        const ListOrderCache cache(ListOrderCache::fileFor(library.path(), QStringLiteral("subjects-") + tableName));
        const QList<qsizetype> positions =
            cache.order(byTitle, [&table](qsizetype position) { return QStringView(table[position].title); });
        PersianTitleOrder::applyOrder(positions, [&table](qsizetype a, qsizetype b) { table.swapItemsAt(a, b); });
    }
    return table;
}

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject)
{
    library.exec(
        QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)").arg(MediaKinds::subjectTable(kind)),
        {subject.id, subject.parentId, subject.title});
}

qint64 add(const Library &library, MediaKind kind, qint64 parentId, const QString &title)
{
    LibraryTransaction transaction(library);
    QSqlQuery query = library.query(
        QStringLiteral("insert into %1 (parent_id, title) values (?, ?)").arg(MediaKinds::subjectTable(kind)),
        {parentId, storedTitle(title)});
    const qint64 id = query.lastInsertId().toLongLong();
    transaction.commit();
    return id;
}

void rename(const Library &library, MediaKind kind, qint64 id, const QString &title)
{
    LibraryTransaction transaction(library);
    library.exec(QStringLiteral("update %1 set title = ? where id = ?").arg(MediaKinds::subjectTable(kind)),
                 {storedTitle(title), id});
    transaction.commit();
}

void remove(const Library &library, MediaKind kind, qint64 id)
{
    LibraryTransaction transaction(library);
    library.exec(QStringLiteral("delete from %1 where id = ?").arg(MediaKinds::subjectTable(kind)), {id});
    transaction.commit();
}

std::optional<QString> titleOf(const Library &library, MediaKind kind, qint64 id)
{
    QSqlQuery query =
        library.query(QStringLiteral("select title from %1 where id = ?").arg(MediaKinds::subjectTable(kind)), {id});
    if (!query.next())
        return std::nullopt;
    return query.isNull(0) ? QString() : query.value(0).toString();
}

} // namespace SubjectQueries
