/*
 * Lists, then copies, the plain files an import carries along. list resolves each given name under
 * the source folder. A missing name is passed over. A file or link goes straight to note. A real
 * folder is walked to every depth, and its entries other than folders are sorted before note puts
 * each one among the files, adding to the byte total, or among the skipped. copyFile then repeats
 * one listed relative path under the target.
 */
#include "import/FolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "store/LibraryError.h"

namespace FolderCopy {

namespace {

void note(const QDir &source, const QFileInfo &entry, Listing *listing)
{
    const QString relative = source.relativeFilePath(entry.absoluteFilePath());
    // A link may lead out of the library, and a device or pipe is no library file.
    if (entry.isSymLink() || !entry.isFile()) {
        listing->skipped.append(relative);
        return;
    }
    listing->files.append(relative);
    listing->bytes += entry.size();
}

} // namespace

Listing list(const QString &sourceDir, const QStringList &names)
{
    Listing listing;
    const QDir source(sourceDir);
    for (const QString &name : names) {
        const QFileInfo entry(source.filePath(name));
        // A broken link does not exist but is still a link, so it reaches note and is listed as
        // skipped.
        if (!entry.exists() && !entry.isSymLink())
            continue;
        if (!entry.isDir() || entry.isSymLink()) {
            note(source, entry, &listing);
            continue;
        }
        QStringList below;
        QDirIterator walk(entry.filePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            walk.next();
            const QFileInfo found = walk.fileInfo();
            // Only real folders are left out; a link to a folder is kept so that note skips it by
            // name.
            if (found.isDir() && !found.isSymLink())
                continue;
            below.append(found.filePath());
        }
        // A fixed order, so that two imports of one library copy alike.
        below.sort();
        for (const QString &path : below)
            note(source, QFileInfo(path), &listing);
    }
    return listing;
}

void copyFile(const QString &sourceDir, const QString &targetDir, const QString &relativePath)
{
    const QString from = QDir(sourceDir).filePath(relativePath);
    const QString to = QDir(targetDir).filePath(relativePath);
    // mkpath also succeeds when the folder is already there, so files sharing a folder each pass
    // this check.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        throw LibraryError(QStringLiteral("Cannot make the folder of %1").arg(to));
    QFile source(from);
    // QFile::copy refuses to overwrite, so a target file that already exists fails the copy.
    if (!source.copy(to))
        throw LibraryError(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, source.errorString()));
}

} // namespace FolderCopy
