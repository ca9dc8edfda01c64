#include "cli/LibraryFolder.h"

#include <cstring>

#include <unistd.h>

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

QString shownCurrentDir()
{
    QByteArray buffer(4096, Qt::Uninitialized);
    if (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr)
        return VisibleText::escaped(QDir::currentPath());
    return VisibleText::escapedBytes(QByteArray(buffer.constData()));
}

} // namespace LibraryFolder
