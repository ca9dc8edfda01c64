#pragma once

#include <QList>
#include <QString>

// The four kinds of library entries. Table and folder names are built from these fixed
// values only, so a table name can never come from anything a user typed.
enum class MediaKind { Books, Film, Sound, Photo };

namespace MediaKinds {

const QList<MediaKind> &all();

// The kind's name in the library format: "" for books, "Film", "Sound", "Photo".
QString name(MediaKind kind);
// The kind a name stands for; false when the name is none of the four.
bool fromName(const QString &name, MediaKind *kind);

// "Tree" + name.
QString subjectTable(MediaKind kind);
// name + "_info"; books have "book_info".
QString itemTable(MediaKind kind);
// The kind's media folder; books have none and get an error.
QString mediaFolder(MediaKind kind);

} // namespace MediaKinds
