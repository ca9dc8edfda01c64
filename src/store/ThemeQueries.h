#pragma once

#include <QString>

class Library;

// The statements on Themes, the names under which skins were saved. Nothing reads the table;
// the skin designer's save-as dialog adds to it.
namespace ThemeQueries {

// A new row with the title as typed (an empty one included) and active 0.
void add(const Library &library, const QString &title);

} // namespace ThemeQueries
