#pragma once

#include <QList>
#include <QString>

#include "SubjectListBuilder.h"

class Library;

// The subject list built the way the first version of the program built it: one statement for
// the top level, then for every subject one statement to test for children and, when it has
// some, the same statement again to walk them, recursively. The benchmark's baseline and the
// tests' reference for loadSubjectList.
QList<SubjectRow> originalSubjectList(const Library &library, const QString &kind);
