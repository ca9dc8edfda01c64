#include "store/ExportQueries.h"

#include <QSqlQuery>

#include "store/Library.h"

namespace ExportQueries {

QList<ExportCd> cds(const Library &library)
{
    QSqlQuery query = library.query(
        QStringLiteral("select cd_id, count(*) from Export where cd_id is not null group by cd_id order by cd_id"));
    QList<ExportCd> found;
    while (query.next())
        found.append({query.value(0).toLongLong(), query.value(1).toLongLong()});
    return found;
}

QList<ExportRow> rowsOf(const Library &library, qint64 cdId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select part, id from Export where cd_id = ? order by rowid"), {cdId});
    QList<ExportRow> rows;
    while (query.next())
        rows.append({query.isNull(0) ? QString() : query.value(0).toString(), query.value(1)});
    return rows;
}

void add(const Library &library, qint64 cdId, const QString &part, qint64 id)
{
    library.exec(QStringLiteral("insert into Export (cd_id, part, id) values (?, ?, ?)"), {cdId, part, id});
}

void removeCd(const Library &library, qint64 cdId)
{
    library.exec(QStringLiteral("delete from Export where cd_id = ?"), {cdId});
}

} // namespace ExportQueries
