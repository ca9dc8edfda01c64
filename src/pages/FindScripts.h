#pragma once

#include <QList>
#include <QString>

#include "pages/PageEngine.h"

// The scripts of find in page, run in the program's own script world of the document shown.
// The find's marks are spans of their own, told apart from the page's mark-up (and from the
// search window's marks) by an attribute, so closing the find takes away exactly what it added.
namespace FindScripts {

// Takes away the marks of an earlier find, remembers the document's visible text nodes and
// answers their texts as a list, in document order.
QString collectTexts();
QString mark(const QList<PageEngine::FoundMark> &marks);
QString showCurrent(int hit);
QString clear();

} // namespace FindScripts
