#include "LibraryPaths.h"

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

static QString matchComponent(const QString &folder, const QString &name)
{
    const QString exact = folder + u'/' + name;
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || QFileInfo::exists(exact))
        return name;
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral("/") : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

QString resolve(const QString &path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const QStringList parts = slashed.split(u'/');
    QString result = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty() && i + 1 < parts.size())
            continue; // "a//b" names the same folder as "a/b"
        result += u'/' + matchComponent(result, parts[i]);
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
