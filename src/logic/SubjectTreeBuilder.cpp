/*
 * Runs the same subject walk as the list builder, but over the records in stored order. It gives
 * nodes carrying id, parent, trimmed title and depth instead of indented text.
 */
#include "logic/SubjectTreeBuilder.h"

#include "logic/SubjectListBuilder.h"
#include "store/SubjectWalk.h"

QList<SubjectTreeNode> buildSubjectTree(const QList<SubjectRecord> &storedTable)
{
    QList<SubjectLink> links;
    links.reserve(storedTable.size());
    for (const SubjectRecord &subject : storedTable)
        links.append({subject.id, subject.parentId});
    const QList<ListedSubject> listed = walkSubjects(links);
    QList<SubjectTreeNode> nodes;
    nodes.reserve(listed.size());
    for (const ListedSubject &entry : listed) {
        const SubjectRecord &subject = storedTable[entry.row];
        // The level is passed on without the list's cap, and the title is trimmed the same way
        // through trimmedTitle.
        nodes.append({subject.id, subject.parentId, trimmedTitle(subject.title), entry.level});
    }
    return nodes;
}

QList<SubjectTreeNode> loadSubjectTree(const Library &library, MediaKind kind)
{
    return buildSubjectTree(SubjectQueries::all(library, kind, SubjectQueries::Order::AsStored));
}
