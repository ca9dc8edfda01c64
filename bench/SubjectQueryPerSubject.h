#pragma once

#include <QList>

#include "store/MediaKind.h"
#include <QString>

#include "logic/SubjectListBuilder.h"

class Library;

// The subject list built with one query per subject: one statement for
// the top level, then for every subject one statement to test for children and, when it has
// some, the same statement again to walk them, recursively. The benchmark's baseline and the
// tests' reference for loadSubjectList.
QList<SubjectRow> subjectListQueryPerSubject(const Library &library, MediaKind kind);
