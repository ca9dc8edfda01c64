/*
 * Maps each MediaKind to its name and builds table and folder names from that name. Books is
 * handled apart: itemTable gives it its own table name, and mediaFolder throws for it.
 */
#include "store/MediaKind.h"

#include "store/LibraryError.h"

namespace MediaKinds {

const QList<MediaKind> &all()
{
    static const QList<MediaKind> kinds{MediaKind::Books, MediaKind::Film, MediaKind::Sound, MediaKind::Photo};
    return kinds;
}

QString name(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Books:
        return {};
    case MediaKind::Film:
        return QStringLiteral("Film");
    case MediaKind::Sound:
        return QStringLiteral("Sound");
    case MediaKind::Photo:
        return QStringLiteral("Photo");
    }
    // Reached only for a value outside the four named kinds.
    return {};
}

bool fromName(const QString &text, MediaKind *kind)
{
    // Candidates are tried in the order all() gives them; *kind is left unchanged when none
    // matches.
    for (MediaKind candidate : all()) {
        if (name(candidate) == text) {
            *kind = candidate;
            return true;
        }
    }
    return false;
}

QString subjectTable(MediaKind kind)
{
    // Example: Film gives "TreeFilm".
    return QStringLiteral("Tree") + name(kind);
}

QString itemTable(MediaKind kind)
{
    return kind == MediaKind::Books ? QStringLiteral("book_info") : name(kind) + QStringLiteral("_info");
}

QString mediaFolder(MediaKind kind)
{
    if (kind == MediaKind::Books)
        throw LibraryError(QStringLiteral("Books have no media folder"));
    return name(kind);
}

} // namespace MediaKinds
