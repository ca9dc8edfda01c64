#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "store/MediaKind.h"

class Library;

// One row of a subject table.
struct SubjectRecord
{
    qint64 id = 0;
    qint64 parentId = 0;
    QString title;
};

// The statements on the subject tables Tree, TreeFilm, TreeSound and TreePhoto.
namespace SubjectQueries {

// The order in which all() reads a table: the browsers' lists by Persian title, the tree editor
// as the rows are stored (rowid), as the library's preparer entered them.
enum class Order { ByTitle, AsStored };

// Every subject of the kind's table, with one statement, each row made a record by recordFrom;
// rows that name no subject are left out.
QList<SubjectRecord> all(const Library &library, MediaKind kind, Order order = Order::ByTitle);

// One row as the engine returned it, made a subject record; NULL reads as an invalid QVariant.
// An id or parent id counts when it is a whole number (wholeNumber, store/RowId.h). A row
// whose id or parent id is NULL or anything else names no subject and hangs below none: it
// and its descendants can never be reached from the top level, so it is absent. A NULL title
// reads as empty text.
std::optional<SubjectRecord> recordFrom(const QVariant &id, const QVariant &parentId, const QVariant &title);

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject);

// The tree editor's changes. Each is one transaction: when a statement fails (a read-only or
// locked file, a trigger that refuses) it throws LibraryError and the table is as it was.
// A new subject below parentId (0 for the top level), its id chosen by the engine; returns it.
qint64 add(const Library &library, MediaKind kind, qint64 parentId, const QString &title);
void rename(const Library &library, MediaKind kind, qint64 id, const QString &title);
// Only the one row goes; subjects below it keep their rows and hang below an id that is gone.
void remove(const Library &library, MediaKind kind, qint64 id);
// The stored title of one subject, NULL read as empty; none when no row has the id.
std::optional<QString> titleOf(const Library &library, MediaKind kind, qint64 id);

} // namespace SubjectQueries
