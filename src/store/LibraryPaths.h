#pragma once

#include <QByteArray>
#include <QString>

#include "store/MediaKind.h"

// Every path the program builds goes through here. Libraries are prepared on a file
// system that ignores letter case and writes "\" between folders, so paths are written the
// library's way and then resolved: "\" becomes "/" and each existing component is matched
// without regard to case.
namespace LibraryPaths {

// The current directory as the program keeps it: "/" turned into "\", then "\\" into "\".
QString appDirFrom(const QString &currentDir);
// The executable's folder with forward slashes only: the file name dropped, then "\\" to "\",
// "\" to "/" and "//" to "/", in that order.
QString skinBaseDirFrom(const QString &executablePath);

// A path as the system gives it (bytes) made into text that names the same file when handed
// back: the path itself when its bytes read as text and back unchanged, otherwise (a folder
// name that is not UTF-8) "/proc/self/fd/N", a descriptor the program keeps open on the folder
// for the rest of the run. Empty when the folder cannot be opened.
QString fromNative(const QByteArray &nativePath);
// The current directory's bytes as the system gives them; empty when it cannot be read.
QByteArray currentDirBytes();
// The current directory, through fromNative.
QString currentDir();
// Makes the folder current, given as the bytes the command line or the system gave.
bool enterFolder(const QByteArray &nativePath);

// "\" turned into "/" and every component that exists on disk matched ignoring case; from the
// first component that exists in no case on, the rest is kept as written.
QString resolve(const QString &path);
// A path stored in the library (relative, "\" or "/" between folders) resolved below a folder
// of this machine, which is kept exactly as given: a "\" in its name is part of the name.
QString resolveBelow(const QString &folder, const QString &relative);

// A file of the user's cache that belongs to one library: "<cache>/ganjine/<area>/<key>-<name>".
// The key names the library itself (a digest of its real path, as bytes): the same for every
// command and the viewer, whatever alias the path took and whatever its folders' names are
// encoded in.
QString userCacheFile(const QString &libraryPath, const QString &area, const QString &name);

QString databaseFile(const QString &appDir);
// "info.dat" in the folder as the system names it (currentDir()), matched ignoring case.
QString databaseFileIn(const QString &folder);
// The file of a film, sound or photo. Items are filed as the library names them: the kind's
// folder, the subject's folder and the item's id, both written as decimal numbers (see
// MediaQueries::item for ids stored as text), then the extension exactly as stored (no dot
// added). The whole is trimmed of blanks; books have no media folder and throw LibraryError.
//
// Below the base folder, as a librarian looks for it: "Sound\7\12.mp3".
QString mediaFileInLibrary(MediaKind kind, qint64 subjectId, qint64 id, const QString &extension);
// baseDir + "\" + the file below it, with backslashes only: "C:\ganjine\Sound\7\12.mp3".
QString mediaFileAsWritten(const QString &baseDir, MediaKind kind, qint64 subjectId, qint64 id,
                           const QString &extension);
// The same file on this machine (mediaFileAsWritten, resolved).
QString mediaFile(const QString &baseDir, MediaKind kind, qint64 subjectId, qint64 id, const QString &extension);
// A book's cover picture, "Photo/<book id>.<pic1>"; empty when pic1 is empty.
QString coverFile(const QString &baseDir, const QString &bookId, const QString &pic1);
QString blankPage(const QString &baseDir);
QString themeIni(const QString &baseDir, const QString &windowName);
QString themePicture(const QString &baseDir, const QString &windowName, const QString &controlName);

} // namespace LibraryPaths
