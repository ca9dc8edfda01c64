#pragma once

#include <QList>
#include <QString>

#include "MediaKind.h"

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

// Every subject of the kind's table in Persian order of title, with one statement. A row
// whose parent_id is NULL or no number names no parent: it and its descendants can never be
// reached from the top level, so it is left out here. A NULL title reads as empty text.
QList<SubjectRecord> all(const Library &library, MediaKind kind);

void insert(const Library &library, MediaKind kind, const SubjectRecord &subject);

} // namespace SubjectQueries
