#include "store/StyleQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"

namespace StyleQueries {

QList<StyleRecord> all(const Library &library)
{
    QSqlQuery query = library.query(QStringLiteral("select * from styles"));
    QList<StyleRecord> styles;
    while (query.next()) {
        styles.append(
            {query.value(QStringLiteral("id")).toLongLong(), textOf(query, "title"), textOf(query, "format")});
    }
    return styles;
}

void insert(const Library &library, const StyleRecord &style)
{
    library.exec(QStringLiteral("insert into styles (id, title, format) values (?, ?, ?)"),
                 {style.id, style.title, style.format});
}

} // namespace StyleQueries
