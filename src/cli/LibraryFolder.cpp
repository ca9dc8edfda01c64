#include "cli/LibraryFolder.h"

#include <cstring>

#include <QDir>

#include "cli/VisibleText.h"
#include "store/LibraryPaths.h"

namespace LibraryFolder {

QByteArray fromArguments(int argc, char **argv)
{
    QByteArray folder;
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

QString current()
{
    return LibraryPaths::appDirFrom(LibraryPaths::currentDir());
}

QString databaseFile()
{
    return LibraryPaths::databaseFile(current());
}

std::unique_ptr<Library> open(Library::OpenMode mode)
{
    return Library::open(databaseFile(), mode);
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
    return notedStartingFolder().isEmpty() ? LibraryPaths::currentDir() : notedStartingFolder();
}

QString shownCurrentDir()
{
    const QByteArray bytes = LibraryPaths::currentDirBytes();
    return bytes.isEmpty() ? VisibleText::escaped(QDir::currentPath()) : VisibleText::escapedBytes(bytes);
}

} // namespace LibraryFolder
