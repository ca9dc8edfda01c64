#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Library;

// A row of Export: the whole book collection ("book") or one media item of a kind.
struct ExportRow
{
    QString part; // as stored: "book", "Film", "Sound", "Photo", or anything a stranger wrote
    QVariant id;  // the media item's id as stored; not used for "book"
};

// A CD id present in Export, with how many rows carry it.
struct ExportCd
{
    qint64 cdId = 0;
    qint64 rows = 0;
};

// The statements on Export, the selection of items for a CD.
namespace ExportQueries {

// Every CD id in Export with its number of rows, by CD id.
QList<ExportCd> cds(const Library &library);
// The rows of one CD id, in the order they were written.
QList<ExportRow> rowsOf(const Library &library, qint64 cdId);
void add(const Library &library, qint64 cdId, const QString &part, qint64 id);
// Removes the rows of one CD id; those of other CD ids stay.
void removeCd(const Library &library, qint64 cdId);

} // namespace ExportQueries
