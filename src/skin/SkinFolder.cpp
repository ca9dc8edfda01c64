/*
 * Copies a folder's files one at a time and stops at the first failure; files already copied stay
 * in the target.
 */
#include "skin/SkinFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/LibraryError.h"

namespace SkinFolder {

void copyDir(const QString &from, const QString &to)
{
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString target = QDir(to).filePath(file.fileName());
        // QFile::copy does not overwrite an existing file, so a file of the same name is removed
        // first.
        if (QFileInfo(target).isFile())
            QFile::remove(target);
        if (!QFile::copy(file.filePath(), target))
            throw LibraryError(QStringLiteral("Unable to copy %1 to %2").arg(file.filePath(), target));
    }
}

} // namespace SkinFolder
