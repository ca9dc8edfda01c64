#pragma once

#include <QString>

#include "store/MediaKind.h"

// The file of a film or sound as libraries name it: the base folder, the kind's folder, the
// subject's folder and the id with the extension appended exactly as stored (no dot added),
// trimmed of blanks and written with backslashes only, for example
// "C:\ganjine\Sound\7\12.mp3". LibraryPaths::resolve turns it into a path on this machine.
namespace MediaFilePath {

// baseDir is the executable's folder with forward slashes (skinBaseDir). Books have no
// media folder and throw LibraryError.
QString build(const QString &baseDir, MediaKind kind, const QString &subjectId, const QString &id,
              const QString &extension);

// The part below the base folder, as a librarian looks for it: "Sound\7\12.mp3".
QString inLibrary(MediaKind kind, const QString &subjectId, const QString &id, const QString &extension);

} // namespace MediaFilePath
