#include "MediaKind.h"

#include "LibraryError.h"

namespace MediaKind {

const QStringList &all()
{
    static const QStringList kinds{Books, Film, Sound, Photo};
    return kinds;
}

bool isValid(const QString &kind)
{
    return all().contains(kind);
}

static const QString &checked(const QString &kind)
{
    if (!isValid(kind))
        throw LibraryError(QStringLiteral("Unknown media kind '%1'").arg(kind));
    return kind;
}

QString subjectTable(const QString &kind)
{
    return QStringLiteral("Tree") + checked(kind);
}

QString itemTable(const QString &kind)
{
    return checked(kind).isEmpty() ? QStringLiteral("book_info") : kind + QStringLiteral("_info");
}

QString mediaFolder(const QString &kind)
{
    if (checked(kind).isEmpty())
        throw LibraryError(QStringLiteral("Books have no media folder"));
    return kind;
}

} // namespace MediaKind
