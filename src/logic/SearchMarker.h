#pragma once

#include <QString>

// Marks in a page's HTML source what the search found there, for the reader opened from the
// search window. Letters compare as the search compares them (PersianFold): a phrase typed
// with ی marks a word written with ي, a phrase without diacritics marks the word that carries
// them; "%" and "_" are the search's wildcards. Each occurrence is marked in the page's own
// letters. Marks go only where the reader sees text (HtmlTextRuns): an occurrence inside a
// tag or an attribute stays as it is, and one that runs over a tag is marked on each side of
// it. The inserted mark-up is never searched again.
namespace SearchMarker {

inline const QString kMarkStart = QStringLiteral("<font style=\"background:yellow;color:maroon\">");
inline const QString kMarkEnd = QStringLiteral("</font>");

// searchPhrase as the search used it (in exact mode with its two spaces). A phrase of
// wildcards only, or one that folds to nothing, marks nothing.
QString markMatches(const QString &html, const QString &searchPhrase);

} // namespace SearchMarker
