#pragma once

#include <QString>

#include "store/MediaKind.h"
#include "store/NoResultRow.h"

// Where a viewer was opened from: its back buttons lead there.
enum class ViewOrigin { None, Search };

// The browser whose subject list the tree editor refreshes when it closes.
enum class TreeCaller { None, BookBrowser, MediaBrowser };

// The values through which windows hand over what is selected. They live for the whole run
// and are never saved. Ids are decimal text, empty at start and kNoResultId for none;
// currentPageId may also hold a photo's file name set by the search window.
struct NavigationState
{
    MediaKind mediaKind = MediaKind::Books; // books also after the search window opened a book
    QString currentBookId;
    QString currentPageId;
    QString currentItemId;
    ViewOrigin viewOrigin = ViewOrigin::None;
    TreeCaller treeCaller = TreeCaller::None;
    QString searchPhrase; // the phrase the reader marks, set by the search window
    QString exportDir;    // the folder an export writes into
    QString exportCdId;   // the CD id whose rows of Export an export writes, as decimal text
};

// The texts these values have where they are written out: "search", "page1" and "gallery".
// The search kinds' texts are SearchKinds::text.
namespace NavigationTexts {

QString text(ViewOrigin origin);
QString text(TreeCaller caller);

} // namespace NavigationTexts
