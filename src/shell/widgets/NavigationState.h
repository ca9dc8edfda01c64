#pragma once

#include <QString>

// The values through which windows hand over what is selected. All are text, start empty
// and live for the whole run; ids are decimal text and "-1" means none.
struct NavigationState
{
    QString mediaKind;      // "", "Film", "Sound", "Photo"; "book" after search opened a book
    QString currentBookId;
    QString currentPageId;
    QString currentItemId;
    QString viewOrigin;     // "search" while a viewer is open from the search window
    QString treeCaller;     // "page1", "gallery" or empty
    QString searchPhrase;   // the phrase the reader marks, set by the search window
};
