#pragma once

#include <QString>

// Marks a search phrase in a page's HTML source so the reader shows every hit highlighted.
namespace PhraseMarker {

// Every occurrence of phrase in content, compared without regard to letter case, is replaced
// by the phrase (as given, not as found) wrapped in a yellow-on-maroon <font> element. The
// scan runs left to right over the whole source, tags and attribute values included;
// occurrences do not overlap and inserted text is not scanned again. An empty phrase marks
// nothing.
QString markPhrase(const QString &content, const QString &phrase);

} // namespace PhraseMarker
