/*
 * Makes and removes a folder whose name holds raw bytes, working on byte paths through POSIX calls
 * so the name is never turned into text.
 */
#include "support/NonUtf8Folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

QByteArray makeNonUtf8Folder(const QString &parent)
{
    const QByteArray folder = QFile::encodeName(parent) + "/lib-\xff\xfe";
    return ::mkdir(folder.constData(), 0700) == 0 ? folder : QByteArray();
}

void removeNonUtf8Folder(const QByteArray &folder)
{
    if (DIR *entries = ::opendir(folder.constData())) {
        // Only entries directly inside are unlinked, and rmdir then removes the emptied folder.
        while (const dirent *entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                ::unlink((folder + '/' + name).constData());
        }
        ::closedir(entries);
    }
    ::rmdir(folder.constData());
}
