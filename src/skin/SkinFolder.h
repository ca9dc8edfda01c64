#pragma once

#include <QString>

// Copying a skin folder, for saving a skin under a new name.
namespace SkinFolder {

// Copies every plain file of from into to, sorted by name, replacing files of the same name;
// folders, hidden files and links are skipped. Throws LibraryError naming the first file that
// cannot be copied.
void copyDir(const QString &from, const QString &to);

} // namespace SkinFolder
