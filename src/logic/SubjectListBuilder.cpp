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
    const auto isBlank = [](QChar c) { return c.unicode() <= u' '; };
    while (!title.isEmpty() && isBlank(title.front()))
        title = title.sliced(1);
    while (!title.isEmpty() && isBlank(title.back()))
        title.chop(1);
    return title;
}

QString indented(const QString &title, int level)
{
    const QStringView shown = trimmedView(title);
    const qsizetype width = kIndentWidth * std::min(level, kMaxIndentLevel);
    QString text;
    text.reserve(width + shown.size());
    text.fill(u' ', width);
    text.append(shown);
    return text;
}

} // namespace

QString trimmedTitle(const QString &title)
{
    return trimmedView(title).toString();
}

QList<SubjectRow> buildSubjectList(const QList<SubjectRecord> &sortedTable)
{
    QList<SubjectLink> links;
    links.reserve(sortedTable.size());
    for (const SubjectRecord &subject : sortedTable)
        links.append({subject.id, subject.parentId});
    const QList<ListedSubject> listed = walkSubjects(links);
    QList<SubjectRow> rows;
    rows.reserve(listed.size());
    for (const ListedSubject &entry : listed) {
        const SubjectRecord &subject = sortedTable[entry.row];
        rows.append({indented(subject.title, entry.level), QString::number(subject.id)});
    }
    if (rows.isEmpty())
        rows.append({kNoResultTitle, kNoResultId});
    return rows;
}

QList<SubjectRow> loadSubjectList(const Library &library, MediaKind kind)
{
    return buildSubjectList(SubjectQueries::all(library, kind));
}
