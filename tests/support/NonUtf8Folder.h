#pragma once

#include <QByteArray>
#include <QString>

// A folder whose name is two bytes that are not UTF-8 ("lib-\xff\xfe"), made below parent;
// empty when it could not be made.
QByteArray makeNonUtf8Folder(const QString &parent);
// Removes such a folder and the files in it. QTemporaryDir names what it removes through
// text, which loses the two bytes.
void removeNonUtf8Folder(const QByteArray &folder);
