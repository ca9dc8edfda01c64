#include "SubjectQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "Library.h"
#include "PersianCollation.h"

namespace SubjectQueries {

QList<SubjectRecord> all(const Library &library, MediaKind kind)
{
    QSqlQuery query = library.query(
        QStringLiteral("select id, parent_id, title from %1 order by title collate %2")
            .arg(MediaKinds::subjectTable(kind), QLatin1String(kPersianCollation)));
    QList<SubjectRecord> table;
    while (query.next()) {
        bool isNumber = false;
        const qint64 parentId = query.value(1).toLongLong(&isNumber);
        if (query.isNull(1) || !isNumber)
            continue;
        table.append({query.value(0).toLongLong(), parentId, query.value(2).toString()});
    }
    return table;
}

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject)
{
    library.exec(QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)")
                     .arg(MediaKinds::subjectTable(kind)),
                 {subject.id, subject.parentId, subject.title});
}

} // namespace SubjectQueries
