#include "store/ThemeQueries.h"

#include <QSqlQuery>

#include "store/Library.h"

namespace ThemeQueries {

void add(const Library &library, const QString &title)
{
    // A null text would be bound as NULL; an empty name is an empty title.
    const QString stored = title.isNull() ? QStringLiteral("") : title;
    library.query(QStringLiteral("insert into Themes (title, active) values (?, 0)"), {stored});
}

} // namespace ThemeQueries
