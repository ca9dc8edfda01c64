/*
 * Gives each search kind its text name, media kind, table and two searched columns; Book is
 * answered directly everywhere, and the other kinds go through MediaKinds. fromText inverts text
 * by scanning all().
 */
#include "store/SearchKind.h"

#include "store/MediaKind.h"

namespace SearchKinds {

const QList<SearchKind> &all()
{
    static const QList<SearchKind> kinds{SearchKind::Book, SearchKind::Sound, SearchKind::Film, SearchKind::Photo};
    return kinds;
}

MediaKind mediaKind(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Sound:
        return MediaKind::Sound;
    case SearchKind::Film:
        return MediaKind::Film;
    case SearchKind::Photo:
        return MediaKind::Photo;
    case SearchKind::Book:
        break;
    }
    // Book, and any value the switch does not name, ends here as Books.
    return MediaKind::Books;
}

QString text(SearchKind kind)
{
    return kind == SearchKind::Book ? QStringLiteral("book") : MediaKinds::name(mediaKind(kind));
}

// Matching is exact and case-sensitive, so "Book" gives nullopt while "book" gives Book.
std::optional<SearchKind> fromText(const QString &text)
{
    for (const SearchKind kind : all()) {
        if (SearchKinds::text(kind) == text)
            return kind;
    }
    return std::nullopt;
}

QString table(SearchKind kind)
{
    return kind == SearchKind::Book ? QStringLiteral("book_index") : MediaKinds::itemTable(mediaKind(kind));
}

QString firstColumn(SearchKind)
{
    return QStringLiteral("title");
}

QString secondColumn(SearchKind kind)
{
    // Books search their content; the other kinds search their description.
    return kind == SearchKind::Book ? QStringLiteral("content") : QStringLiteral("description");
}

} // namespace SearchKinds
