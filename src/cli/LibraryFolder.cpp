/*
 * Names the library folder a text command works in and the folder it was started from, and escapes
 * paths and messages so that the library folder appears under the bytes the system names it by.
 * The starting folder is kept in one static string, which noteStartingFolder fills before
 * --library changes the current folder.
 */
#include "cli/LibraryFolder.h"

#include <cstring>

#include <QCoreApplication>
#include <QDir>

#include "cli/VisibleText.h"
#include "skin/SkinValues.h"
#include "store/LibraryPaths.h"

namespace LibraryFolder {

QByteArray fromArguments(int argc, char **argv)
{
    QByteArray folder;
    // Scanning stops at "--", after which words are positional; the word after a bare --library is
    // consumed as its value. For "--library a --library=b" the result is "b".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc)
            folder = argv[++i];
        else if (std::strncmp(argv[i], "--library=", 10) == 0)
            folder = argv[i] + 10;
    }
    return folder;
}

QString databaseFile()
{
    return LibraryPaths::databaseFileIn(LibraryPaths::currentDir());
}

std::unique_ptr<Library> open(Library::OpenMode mode, Library::Statements statements)
{
    return Library::open(databaseFile(), mode, statements);
}

QString mediaBaseDir()
{
    return SkinValues::skinBaseDir(QCoreApplication::applicationFilePath(), LibraryPaths::currentDir());
}

namespace {

QString &notedStartingFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void noteStartingFolder()
{
    notedStartingFolder() = LibraryPaths::currentDir();
}

QString startingFolder()
{
    // When nothing was noted, the current folder stands for the starting folder.
    return notedStartingFolder().isEmpty() ? LibraryPaths::currentDir() : notedStartingFolder();
}

QString shownCurrentDir()
{
    const QByteArray bytes = LibraryPaths::currentDirBytes();
    // With no bytes from LibraryPaths, the Qt current path is escaped instead.
    return bytes.isEmpty() ? VisibleText::escaped(QDir::currentPath()) : VisibleText::escapedBytes(bytes);
}

QString shownPath(const QString &path)
{
    const QString folder = LibraryPaths::currentDir();
    // The folder followed by "/" keeps "/lib" from matching "/library2"; "/lib/x" with folder
    // "/lib" shows as the escaped folder bytes followed by "/x".
    if (!folder.isEmpty() && (path == folder || path.startsWith(folder + u'/')))
        return shownCurrentDir() + VisibleText::escaped(QStringView(path).mid(folder.size()));
    return VisibleText::escaped(path);
}

QString shownMessage(const QString &message)
{
    const QString folder = VisibleText::escaped(LibraryPaths::currentDir());
    QString shown = VisibleText::escaped(message);
    // A library at the root is left as it is, since replacing "/" would change every slash in the
    // message.
    if (!folder.isEmpty() && folder != u'/')
        shown.replace(folder, shownCurrentDir());
    return shown;
}

} // namespace LibraryFolder
