/*
 * Turns sorted subject records into indented list rows. The parent links go to the subject walk,
 * which gives the rows in list order with their depth, and each row is then written once into a
 * ListRows sized beforehand.
 */
#include "logic/SubjectListBuilder.h"

#include <algorithm>

#include "store/NoResultRow.h"
#include "store/SubjectQueries.h"
#include "store/SubjectWalk.h"

namespace {

// Every character up to U+0020 is a blank or a control character; surrogates lie far above,
// so no character is ever cut in two.
QStringView trimmedView(QStringView title)
{
    // Comparing the code unit with U+0020 treats spaces, tabs, newlines and other control
    // characters alike.
    const auto isBlank = [](QChar c) { return c.unicode() <= u' '; };
    while (!title.isEmpty() && isBlank(title.front()))
        title = title.sliced(1);
    while (!title.isEmpty() && isBlank(title.back()))
        title.chop(1);
    return title;
}

} // namespace

QString trimmedTitle(const QString &title)
{
    return trimmedView(title).toString();
}

ListRows buildSubjectList(const QList<SubjectRecord> &sortedTable)
{
    QList<SubjectLink> links;
    links.reserve(sortedTable.size());
    qsizetype characters = 0;
    for (const SubjectRecord &subject : sortedTable) {
        links.append({subject.id, subject.parentId});
        // characters estimates the text to hold: each title plus one level of indent.
        characters += subject.title.size() + kIndentWidth;
    }
    const QList<ListedSubject> listed = walkSubjects(links);
    ListRows rows;
    rows.reserve(listed.size(), characters);
    for (const ListedSubject &entry : listed) {
        // entry.row indexes back into sortedTable, so the title and id come from the very record
        // the walk listed.
        const SubjectRecord &subject = sortedTable[entry.row];
        // A subject at level 40 is indented as level 32: 8 × 32 = 256 spaces.
        rows.appendIndented(kIndentWidth * std::min(entry.level, kMaxIndentLevel), trimmedView(subject.title),
                            subject.id);
    }
    // The list is empty when the table is, or when the walk lists nothing; the no-result row then
    // stands in.
    if (rows.isEmpty())
        rows.append(kNoResultTitle, kNoResultId);
    return rows;
}

ListRows loadSubjectList(const Library &library, MediaKind kind)
{
    return buildSubjectList(SubjectQueries::all(library, kind));
}
