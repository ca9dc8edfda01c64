#include "store/LibraryPaths.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include "store/MediaKind.h"

namespace LibraryPaths {

namespace {

bool sameFile(int fd, const QByteArray &nativePath)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(nativePath.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// Qt turns file names into text through UTF-8 and back, and bytes that are not UTF-8 do not
// survive: the folder would be looked for under another name. A descriptor held open on the
// folder gives it a name made of ASCII alone.
QString folderAlias(const QByteArray &nativePath)
{
    static QHash<QByteArray, int> descriptors;
    const auto known = descriptors.constFind(nativePath);
    if (known != descriptors.cend()) {
        if (sameFile(*known, nativePath))
            return QStringLiteral("/proc/self/fd/%1").arg(*known);
        ::close(*known);
        descriptors.remove(nativePath);
    }
    const int fd = ::open(nativePath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    descriptors.insert(nativePath, fd);
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace

QString fromNative(const QByteArray &nativePath)
{
    const QString text = QFile::decodeName(nativePath);
    if (QFile::encodeName(text) == nativePath)
        return text;
    const QString folder = folderAlias(nativePath);
    if (!folder.isEmpty())
        return folder;
    // A file in such a folder: the folder by its alias, the name as text when it survives.
    const qsizetype cut = nativePath.lastIndexOf('/');
    if (cut <= 0)
        return {};
    const QByteArray leaf = nativePath.mid(cut + 1);
    const QString leafText = QFile::decodeName(leaf);
    const QString parent = folderAlias(nativePath.left(cut));
    if (parent.isEmpty() || QFile::encodeName(leafText) != leaf)
        return {};
    return parent + u'/' + leafText;
}

QByteArray currentDirBytes()
{
    QByteArray buffer(4096, Qt::Uninitialized);
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1 << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

QString currentDir()
{
    const QByteArray bytes = currentDirBytes();
    const QString dir = bytes.isEmpty() ? QString() : fromNative(bytes);
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

bool enterFolder(const QByteArray &nativePath)
{
    return !nativePath.isEmpty() && ::chdir(nativePath.constData()) == 0;
}

QString appDirFrom(const QString &currentDir)
{
    QString dir = currentDir;
    dir.replace(u'/', u'\\');
    dir.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return dir;
}

QString skinBaseDirFrom(const QString &executablePath)
{
    QString dir = executablePath;
    const qsizetype cut = std::max(dir.lastIndexOf(u'/'), dir.lastIndexOf(u'\\'));
    dir.truncate(cut < 0 ? 0 : cut);
    dir.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    dir.replace(u'\\', u'/');
    dir.replace(QStringLiteral("//"), QStringLiteral("/"));
    return dir;
}

// The name as the folder holds it, matched without regard to case. Absent when the folder holds
// it in no case, or is no folder at all: then nothing below it can exist either.
static std::optional<QString> matchComponent(const QString &folder, const QString &name)
{
    const QString exact = folder + u'/' + name;
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || QFileInfo::exists(exact))
        return name;
    const QString listed = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!QFileInfo(listed).isDir())
        return std::nullopt;
    const QStringList entries =
        QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

// Appends the components of parts from first on to result, each matched ignoring case.
static QString resolveComponents(QString result, const QStringList &parts, qsizetype first)
{
    // Once a component exists in no case the rest is kept as written: the path cannot exist, and
    // a library's "x/../x/../.." would otherwise list a folder again for every component.
    bool lost = false;
    for (qsizetype i = first; i < parts.size(); ++i) {
        if (parts[i].isEmpty() && i + 1 < parts.size())
            continue; // "a//b" names the same folder as "a/b"
        const std::optional<QString> found = lost ? std::nullopt : matchComponent(result, parts[i]);
        lost = !found;
        result += u'/' + found.value_or(parts[i]);
    }
    return result;
}

QString resolve(const QString &path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const QStringList parts = slashed.split(u'/');
    return resolveComponents(parts.value(0), parts, 1);
}

QString resolveBelow(const QString &folder, const QString &relative)
{
    QString slashed = relative;
    slashed.replace(u'\\', u'/');
    QString base = folder;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    if (base == u'/')
        base.clear();
    return resolveComponents(base, slashed.split(u'/'), slashed.startsWith(u'/') ? 1 : 0);
}

QString userCacheFile(const QString &libraryPath, const QString &area, const QString &name)
{
    QByteArray real = QFile::encodeName(QFileInfo(libraryPath).absoluteFilePath());
    if (char *resolved = ::realpath(real.constData(), nullptr)) {
        real = QByteArray(resolved);
        std::free(resolved);
    }
    const QString key = QString::fromLatin1(QCryptographicHash::hash(real, QCryptographicHash::Sha1).toHex().left(24));
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ganjine/") + area
        + u'/' + key + u'-' + name;
}

QString databaseFile(const QString &appDir)
{
    return resolve(appDir + QStringLiteral("/info.dat"));
}

QString databaseFileIn(const QString &folder)
{
    return resolveBelow(folder, QStringLiteral("info.dat"));
}

namespace {

// Trimming the whole can only take blanks from the base folder's start and the extension's
// end: the rest is a fixed name and numbers. Every "/" becomes "\", the way the library
// writes its paths.
QString asLibraryWrites(const QString &path)
{
    QString written = path.trimmed();
    written.replace(u'/', u'\\');
    return written;
}

QString itemBelowBase(MediaKind kind, qint64 subjectId, qint64 id, const QString &extension)
{
    return MediaKinds::mediaFolder(kind) + u'\\' + QString::number(subjectId) + u'\\' + QString::number(id) + extension;
}

} // namespace

QString mediaFileInLibrary(MediaKind kind, qint64 subjectId, qint64 id, const QString &extension)
{
    return asLibraryWrites(itemBelowBase(kind, subjectId, id, extension));
}

QString mediaFileAsWritten(const QString &baseDir, MediaKind kind, qint64 subjectId, qint64 id,
                           const QString &extension)
{
    return asLibraryWrites(baseDir + u'\\' + itemBelowBase(kind, subjectId, id, extension));
}

QString mediaFile(const QString &baseDir, MediaKind kind, qint64 subjectId, qint64 id, const QString &extension)
{
    return resolveBelow(baseDir, mediaFileInLibrary(kind, subjectId, id, extension));
}

QString coverFile(const QString &baseDir, const QString &bookId, const QString &pic1)
{
    if (pic1.isEmpty())
        return {};
    return resolveBelow(baseDir, QStringLiteral("Photo/") + bookId + u'.' + pic1);
}

QString blankPage(const QString &baseDir)
{
    return resolveBelow(baseDir, QStringLiteral("blank.html"));
}

QString themeIni(const QString &baseDir, const QString &windowName)
{
    return resolveBelow(baseDir, QStringLiteral("theme\\") + windowName + QStringLiteral(".ini"));
}

QString themePicture(const QString &baseDir, const QString &windowName, const QString &controlName)
{
    return resolveBelow(baseDir, QStringLiteral("theme/") + windowName + u'_' + controlName + QStringLiteral(".jpg"));
}

} // namespace LibraryPaths
