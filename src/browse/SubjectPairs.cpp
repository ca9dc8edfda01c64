/*
 * Splits the rows into parallel title and id lists in the same order, so index i of both names one
 * subject.
 */
#include "SubjectPairs.h"

#include <QStringList>

#include "PairedList.h"

void showSubjects(PairedList &list, const QList<SubjectRow> &rows)
{
    QStringList titles;
    QStringList ids;
    titles.reserve(rows.size());
    ids.reserve(rows.size());
    for (const SubjectRow &row : rows) {
        titles.append(row.title);
        ids.append(row.id);
    }
    list.fill(titles, ids);
}
