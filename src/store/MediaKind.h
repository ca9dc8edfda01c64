#pragma once

#include <QString>
#include <QStringList>

// The four kinds of library entries and the table and folder names built from them.
// Only the program's fixed kind values are accepted, so a table name can never come from
// anything a user typed.
namespace MediaKind {

inline const QString Books;
inline const QString Film = QStringLiteral("Film");
inline const QString Sound = QStringLiteral("Sound");
inline const QString Photo = QStringLiteral("Photo");

const QStringList &all();
bool isValid(const QString &kind);

// "Tree" + kind.
QString subjectTable(const QString &kind);
// kind + "_info"; books have "book_info".
QString itemTable(const QString &kind);
// The kind's media folder; books have none and get an error.
QString mediaFolder(const QString &kind);

} // namespace MediaKind
