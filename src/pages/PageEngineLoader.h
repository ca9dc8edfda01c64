#pragma once

#include <QString>
#include <QStringList>

#include "pages/PageEngine.h"

// Finds and loads the page engine module once per run. The module is looked for beside the
// program first (a copied or installed program carries it there), then where this build put
// it; never in a folder a library or the user's settings name.
class PageEngineLoader
{
public:
    // The factory, or nullptr with why in *error; a failed load is not tried again.
    static MakePageEngine factory(QString *error);
    // Tries paths in order: the factory of the first one that loads, or nullptr with why.
    static MakePageEngine loadFrom(const QStringList &paths, QString *error);
    static QStringList candidates();
    static QString moduleFileName();
};
