#include "LibraryPaths.h"

#include <optional>

#include <QDir>
#include <QFileInfo>

#include "MediaKind.h"

namespace LibraryPaths {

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

QString resolve(const QString &path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const QStringList parts = slashed.split(u'/');
    QString result = parts.value(0);
    // Once a component exists in no case the rest is kept as written: the path cannot exist, and
    // a library's "x/../x/../.." would otherwise list a folder again for every component.
    bool lost = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty() && i + 1 < parts.size())
            continue; // "a//b" names the same folder as "a/b"
        const std::optional<QString> found = lost ? std::nullopt : matchComponent(result, parts[i]);
        lost = !found;
        result += u'/' + found.value_or(parts[i]);
    }
    return result;
}

QString databaseFile(const QString &appDir)
{
    return resolve(appDir + QStringLiteral("/info.dat"));
}

QString photoFile(const QString &baseDir, const QString &subjectId, const QString &id,
                  const QString &extension)
{
    const QString path = baseDir + u'\\' + MediaKinds::name(MediaKind::Photo) + u'\\' + subjectId + u'\\' + id + extension;
    return resolve(path.trimmed());
}

QString mediaFile(const QString &baseDir, MediaKind kind, const QString &subjectId,
                  const QString &id, const QString &extension)
{
    const QString path = baseDir + u'/' + MediaKinds::mediaFolder(kind) + u'/' + subjectId + u'/' + id + extension;
    return resolve(path.trimmed());
}

QString coverFile(const QString &baseDir, const QString &bookId, const QString &pic1)
{
    if (pic1.isEmpty())
        return {};
    return resolve(baseDir + QStringLiteral("/Photo/") + bookId + u'.' + pic1);
}

QString blankPage(const QString &baseDir)
{
    return resolve(baseDir + QStringLiteral("\\blank.html"));
}

QString themeIni(const QString &baseDir, const QString &windowName)
{
    return resolve(baseDir + QStringLiteral("\\theme\\") + windowName + QStringLiteral(".ini"));
}

QString themePicture(const QString &baseDir, const QString &windowName, const QString &controlName)
{
    return resolve(baseDir + QStringLiteral("/theme/") + windowName + u'_' + controlName + QStringLiteral(".jpg"));
}

} // namespace LibraryPaths
