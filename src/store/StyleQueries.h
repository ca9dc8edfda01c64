#pragma once

#include <QList>
#include <QString>

class Library;

// A row of styles: the class "class" + id of the generated style sheet. NULL reads as empty.
struct StyleRecord
{
    qint64 id = 0;
    QString title;
    QString format; // the declarations between the class's braces
};

// The statements on styles.
namespace StyleQueries {

// Every style, in the order the rows come: no order is asked for.
QList<StyleRecord> all(const Library &library);
// With the id given: pages name their classes by it.
void insert(const Library &library, const StyleRecord &style);

} // namespace StyleQueries
