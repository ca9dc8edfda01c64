#pragma once

#include <QString>

// Statements shared by the book lists and the command line, so both list the same books in
// the same order.
namespace BookQueries {

// Every book by title, in Persian alphabetical order: id, title.
inline const QString alphabetical =
    QStringLiteral("select id, title from book_info order by title collate PERSIAN");

} // namespace BookQueries
