#include "store/SubjectQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/PersianCollation.h"
#include "store/RowId.h"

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

QList<SubjectRecord> all(const Library &library, MediaKind kind)
{
    QSqlQuery query = library.query(QStringLiteral("select id, parent_id, title from %1 order by title collate %2")
                                        .arg(MediaKinds::subjectTable(kind), QLatin1String(kPersianCollation)));
    QList<SubjectRecord> table;
    const auto valueAt = [&query](int column) { return query.isNull(column) ? QVariant() : query.value(column); };
    while (query.next()) {
        if (const std::optional<SubjectRecord> record = recordFrom(valueAt(0), valueAt(1), valueAt(2)))
            table.append(*record);
    }
    return table;
}

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject)
{
    library.exec(
        QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)").arg(MediaKinds::subjectTable(kind)),
        {subject.id, subject.parentId, subject.title});
}

} // namespace SubjectQueries
