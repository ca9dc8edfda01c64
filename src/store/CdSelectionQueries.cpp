/*
 * Reads and rewrites the Export rows that say what one CD carries. selectionOf turns the CD's rows
 * into a CdSelection. save reads that current selection, compares it with the wanted one and,
 * inside one LibraryTransaction, deletes and inserts only the differences. itemsOf lists the items
 * of one kind to choose from, with each id as decimal text.
 */
#include "store/CdSelectionQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryTransaction.h"
#include "store/PersianCollation.h"
#include "store/RowId.h"

namespace {

// The part for the whole book collection. Stored parts are trimmed before being compared with it,
// both when reading and when deleting, so a stored " book " counts too.
const QString bookPart = QStringLiteral("book");

void removeBooks(const Library &library, qint64 cdId)
{
    // Deletes every book row of the CD, duplicates included. Rows written with surrounding blanks
    // match as well.
    library.exec(QStringLiteral("delete from Export where cd_id = ? and trim(part) = ?"), {cdId, bookPart});
}

void removeItem(const Library &library, qint64 cdId, MediaKind kind, qint64 id)
{
    // Matches on the kind's name and the id, so duplicate rows of the same item all go together.
    library.exec(QStringLiteral("delete from Export where cd_id = ? and trim(part) = ? and id = ?"),
                 {cdId, MediaKinds::name(kind), id});
}

} // namespace

namespace CdSelectionQueries {

QList<ListRow> itemsOf(const Library &library, MediaKind kind)
{
    QSqlQuery query = library.query(QStringLiteral("select id, title from %1 order by title collate %2")
                                        .arg(MediaKinds::itemTable(kind), QLatin1String(kPersianCollation)));
    QList<ListRow> rows;
    while (query.next()) {
        // Rows whose id fails wholeNumber are skipped. A NULL title becomes an empty string, and
        // the id text is the parsed number, not the stored text.
        if (const std::optional<qint64> id = wholeNumber(query.value(0)))
            rows.append({query.isNull(1) ? QString() : query.value(1).toString(), QString::number(*id)});
    }
    return rows;
}

CdSelection selectionOf(const Library &library, qint64 cdId)
{
    CdSelection selection;
    for (const ExportRow &row : ExportQueries::rowsOf(library, cdId)) {
        const QString part = row.part.trimmed();
        MediaKind kind;
        if (part == bookPart) {
            selection.books = true;
        } else if (MediaKinds::fromName(part, &kind) && kind != MediaKind::Books) {
            if (const std::optional<qint64> id = wholeNumber(row.id))
                selection.items[kind].insert(*id);
        }
    }
    return selection;
}

void save(const Library &library, qint64 cdId, const CdSelection &selection)
{
    // Compared against what the rows say now, so saving the same selection twice changes no row
    // the second time.
    const CdSelection present = selectionOf(library, cdId);
    LibraryTransaction transaction(library);
    if (present.books && !selection.books)
        removeBooks(library, cdId);
    if (selection.books && !present.books)
        ExportQueries::add(library, cdId, bookPart, 0);
    for (MediaKind kind : MediaKinds::all()) {
        if (kind == MediaKind::Books)
            continue;
        // value() gives an empty set for a kind with no entry. Example: there {3,5} and chosen
        // {5,7} remove 3, add 7 and leave 5.
        const QSet<qint64> chosen = selection.items.value(kind);
        const QSet<qint64> there = present.items.value(kind);
        for (qint64 id : there) {
            if (!chosen.contains(id))
                removeItem(library, cdId, kind, id);
        }
        for (qint64 id : chosen) {
            if (!there.contains(id))
                ExportQueries::add(library, cdId, MediaKinds::name(kind), id);
        }
    }
    // Reached only when every delete and insert has succeeded.
    transaction.commit();
}

} // namespace CdSelectionQueries
