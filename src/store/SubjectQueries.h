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

// Every subject of the kind's table in Persian order of title, with one statement, each row
// made a record by recordFrom; rows that name no subject are left out.
QList<SubjectRecord> all(const Library &library, MediaKind kind);

// One row as the engine returned it, made a subject record; NULL reads as an invalid QVariant.
// An id or parent id counts when it is a whole number (wholeNumber, store/RowId.h). A row
// whose id or parent id is NULL or anything else names no subject and hangs below none: it
// and its descendants can never be reached from the top level, so it is absent. A NULL title
// reads as empty text.
std::optional<SubjectRecord> recordFrom(const QVariant &id, const QVariant &parentId, const QVariant &title);

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject);

} // namespace SubjectQueries
