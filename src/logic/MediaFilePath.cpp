/*
 * Both functions join the kind's folder, subject, id and extension and trim the result. build
 * joins with "/" and then turns every "/" into a backslash, so forward slashes in baseDir are
 * converted too.
 */
#include "logic/MediaFilePath.h"

namespace MediaFilePath {

QString build(const QString &baseDir, MediaKind kind, const QString &subjectId, const QString &id,
              const QString &extension)
{
    QString path = baseDir + u'/' + MediaKinds::mediaFolder(kind) + u'/' + subjectId + u'/' + id + extension;
    path = path.trimmed();
    path.replace(u'/', u'\\');
    return path;
}

QString inLibrary(MediaKind kind, const QString &subjectId, const QString &id, const QString &extension)
{
    QString path = MediaKinds::mediaFolder(kind) + u'\\' + subjectId + u'\\' + id + extension;
    return path.trimmed();
}

} // namespace MediaFilePath
