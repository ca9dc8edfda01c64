#pragma once

#include <QList>

#include "SubjectListBuilder.h"

class PairedList;

// Puts a built subject list into a browser's subject pair: titles shown, ids hidden.
void showSubjects(PairedList &list, const QList<SubjectRow> &rows);
