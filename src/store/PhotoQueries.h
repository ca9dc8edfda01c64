#pragma once

#include <optional>

#include <QString>

class Library;

// One photo's row as the photo viewer reads it.
struct PhotoRow
{
    QString id;
    QString title; // empty when NULL
    QString subjectId;
    QString extension;         // appended to the id as stored, dot included
    bool hasExtension = false; // false when the column is NULL: there is no file to name
};

namespace PhotoQueries {

// The photo whose id is the decimal text given; nothing when no row has it, or when the text
// is no whole number (a search hit or a list can carry anything a library holds).
std::optional<PhotoRow> photo(const Library &library, const QString &id);

} // namespace PhotoQueries
