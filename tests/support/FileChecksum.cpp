/*
 * Hashes a whole file's bytes with SHA-256, giving an empty array when the file cannot be opened.
 */
#include "support/FileChecksum.h"

#include <QCryptographicHash>
#include <QFile>

QByteArray fileChecksum(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}
