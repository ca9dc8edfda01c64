#pragma once

#include <QList>
#include <QString>

#include "store/MediaKind.h"
#include "store/SubjectQueries.h"

class Library;

// One subject of the tree editor's tree: the record its node carries, the title it shows and
// how deep it hangs (0 for the top level).
struct SubjectTreeNode
{
    qint64 id = 0;
    qint64 parentId = 0;
    QString title;
    int level = 0;

    friend bool operator==(const SubjectTreeNode &, const SubjectTreeNode &) = default;
};

// The subjects of a table given in stored order as the tree editor shows them: the rows the
// subject walk lists (store/SubjectWalk.h), each subject followed by all of its descendants,
// siblings in the order given, titles trimmed. Each node's parent is the nearest node before it
// one level up, so a view can be filled in one pass. A cycle, a subject that is its own parent
// and a subject with id 0 are walked once and never again.
QList<SubjectTreeNode> buildSubjectTree(const QList<SubjectRecord> &storedTable);

// The tree of one kind's table, read with a single statement in stored order.
QList<SubjectTreeNode> loadSubjectTree(const Library &library, MediaKind kind);
