#pragma once

#include <QString>
#include <QStringList>

// Copying the files that go along with an old library's database (its media folders, blank
// page and skin) into the new library, one file at a time so that a long copy can be stopped
// and followed.
namespace FolderCopy {

struct Listing
{
    QStringList files;   // paths relative to the source folder, folders before their contents
    QStringList skipped; // links and special files, which are not copied
    qint64 bytes = 0;
};

// The plain files below sourceDir that the given names reach: a name is a file or a folder
// taken whole. Names that are not there are passed over.
Listing list(const QString &sourceDir, const QStringList &names);

// Copies one listed file into the same place below targetDir, making its folders. Throws
// LibraryError naming the file when it cannot be copied.
void copyFile(const QString &sourceDir, const QString &targetDir, const QString &relativePath);

} // namespace FolderCopy
