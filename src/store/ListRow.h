#pragma once

#include <QString>

// One entry of a list as the queries give it: the title as stored (NULL reads as empty text)
// and the row's id as decimal text, the form in which ids travel between windows.
struct ListRow
{
    QString title;
    QString id;

    friend bool operator==(const ListRow &, const ListRow &) = default;
};
