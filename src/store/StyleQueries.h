#pragma once

#include <optional>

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

// The style of the editor's forms. An id without a row gives none.
std::optional<StyleRecord> style(const Library &library, qint64 styleId);
// A new style; the library gives it the next id, which is returned.
qint64 add(const Library &library, const QString &title, const QString &format);
// Rewrites the style's title and format; an id without a row changes nothing. Returns the
// number of rows changed.
int update(const Library &library, qint64 styleId, const QString &title, const QString &format);

} // namespace StyleQueries
