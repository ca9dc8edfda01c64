/*
 * Keeps a private copy of a WAL library and its "-wal" file in a folder named by a hash of the
 * library's absolute path, and reuses it while a stamp file in that folder still matches the
 * originals. privateCopy computes the stamp, tries the user's cache folder first and falls back to
 * a temporary folder of this run. makeCopy removes the old stamp before copying and writes the new
 * one last, so stampMatches accepts only a copy that was finished. makeCopy returns false only
 * when the folder or the stamp cannot be written; a failed file copy throws LibraryError out of
 * privateCopy.
 */
#include "store/WalCopy.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "store/LibraryError.h"
#include "store/LibraryFile.h"

namespace WalCopy {

namespace {

// The engine looks for the copy's WAL under this name plus "-wal", so both copies must share it.
const QString copyName = QStringLiteral("info.dat");
const QString stampName = QStringLiteral("source");

// What the originals are now: a copy made from other originals is made again.
QByteArray stampOf(const QString &databasePath)
{
    // The stamp is the absolute path, then a "size milliseconds" line for the library and one for
    // its WAL, e.g. "4096 <ms>"; a missing file still adds its line.
    QByteArray stamp = QFile::encodeName(QFileInfo(databasePath).absoluteFilePath()) + '\n';
    for (const QString &file : {databasePath, databasePath + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        stamp +=
            QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    return stamp;
}

QString cacheFolderFor(const QString &databasePath)
{
    // Empty when the platform names no cache location; privateCopy then goes straight to the run
    // folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    // The SHA-1 hex of the absolute path is 40 characters, so each library gets one folder of
    // fixed-length name, the same one on every run.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(QFileInfo(databasePath).absoluteFilePath()),
                                                    QCryptographicHash::Sha1)
                               .toHex();
    return cache + QStringLiteral("/ganjine/wal-copies/") + QString::fromLatin1(key);
}

bool stampMatches(const QString &folder, const QByteArray &stamp)
{
    QFile file(folder + u'/' + stampName);
    // The copy must exist as well as the stamp, and the stamp must be byte for byte the one just
    // computed.
    return QFileInfo(folder + u'/' + copyName).isFile() && file.open(QIODevice::ReadOnly) && file.readAll() == stamp;
}

void copyInto(const QString &from, const QString &to)
{
    if (!LibraryFile::usable(from, LibraryFile::Kind::Copied))
        throw LibraryError(QStringLiteral("Could not copy '%1': it is no regular file").arg(from));
    // QFile::copy does not overwrite an existing target, so an older copy is removed first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw LibraryError(QStringLiteral("Could not copy '%1' to '%2'").arg(from, to));
    // The owner can write the copy, so the engine can work beside it and a later remake can
    // replace it.
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The copy and its WAL in folder, with the stamp written last: a copy cut short has none.
bool makeCopy(const QString &folder, const QString &databasePath, const QByteArray &stamp)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return false;
    // With the stamp gone first, a copy interrupted anywhere before the commit below is never
    // taken for a matching one.
    QFile::remove(folder + u'/' + stampName);
    // A shared-memory file of an earlier copy describes another WAL.
    QFile::remove(folder + u'/' + copyName + QStringLiteral("-shm"));
    copyInto(databasePath, folder + u'/' + copyName);
    copyInto(databasePath + QStringLiteral("-wal"), folder + u'/' + copyName + QStringLiteral("-wal"));
    // QSaveFile writes elsewhere and renames on commit, so the stamp is either whole or absent.
    QSaveFile out(folder + u'/' + stampName);
    return out.open(QIODevice::WriteOnly) && out.write(stamp) == stamp.size() && out.commit();
}

} // namespace

QString privateCopy(const QString &databasePath)
{
    // Taken before copying: if the originals change during the copy, the next call sees a
    // different stamp and copies again.
    const QByteArray stamp = stampOf(databasePath);
    const QString folder = cacheFolderFor(databasePath);
    if (!folder.isEmpty()) {
        if (stampMatches(folder, stamp))
            return folder + u'/' + copyName;
        if (makeCopy(folder, databasePath, stamp))
            return folder + u'/' + copyName;
    }
    // No cache to keep it in: a folder of this run, removed when the program ends.
    static QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/ganjine-wal-XXXXXX"));
    if (!runFolder.isValid())
        throw LibraryError(QStringLiteral("Could not make a private copy of '%1' to read its WAL").arg(databasePath));
    // Hashed from the path as given, one subfolder per library within the run folder.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(databasePath), QCryptographicHash::Sha1).toHex());
    const QString fallback = runFolder.path() + u'/' + key;
    if (stampMatches(fallback, stamp))
        return fallback + u'/' + copyName;
    // Here there is nowhere left to fall back to, so a failure throws.
    if (!makeCopy(fallback, databasePath, stamp))
        throw LibraryError(QStringLiteral("Could not make a private copy of '%1' to read its WAL").arg(databasePath));
    return fallback + u'/' + copyName;
}

} // namespace WalCopy
