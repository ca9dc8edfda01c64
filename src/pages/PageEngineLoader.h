#pragma once

#include <QString>
#include <QStringList>

#include "pages/PageEngine.h"

// Finds and loads the page engine module once per run. The module is looked for beside the
// program (a copied program carries it there), then in the private library folder of an
// installed program (bin/../lib/ganjine), and where this build put it only while the program
// runs from this build's folder; never in a folder a library or the user's settings name.
class PageEngineLoader
{
public:
    // The factory, or nullptr with why in *error; a failed load is not tried again.
    static MakePageEngine factory(QString *error);
    // Tries paths in order: the factory of the first one that loads, or nullptr with why.
    static MakePageEngine loadFrom(const QStringList &paths, QString *error);
    // The places for the program running from programDir, in the order they are tried.
    static QStringList candidatesFor(const QString &programDir);
    static QStringList candidates();
    static QString moduleFileName();
};
