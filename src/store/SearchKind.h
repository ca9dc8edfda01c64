#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/MediaKind.h"

// The four kinds the search window offers, each searching one table through two columns.
enum class SearchKind { Book, Sound, Film, Photo };

namespace SearchKinds {

const QList<SearchKind> &all();

// "book", "Sound", "Film" or "Photo": the value the window keeps and hands to the viewers.
QString text(SearchKind kind);
std::optional<SearchKind> fromText(const QString &text);
// The kind of entry a hit opens: books, films, sounds or photos.
MediaKind mediaKind(SearchKind kind);

// "book_index", "Sound_info", "Film_info" or "Photo_info".
QString table(SearchKind kind);
// The column of the first check box ("title") and of the second ("content" for book pages,
// "description" for media items).
QString firstColumn(SearchKind kind);
QString secondColumn(SearchKind kind);

} // namespace SearchKinds
