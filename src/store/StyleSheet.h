#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "store/StyleQueries.h"

class Library;

// The generated style sheet of the book pages: two fixed lines and one class per row of
// the `styles` table, every line ending in LF CR, written in Windows-1256.
namespace StyleSheet {

// An empty (or NULL) format gives "{}".
QString text(const QList<StyleRecord> &styles);
// Windows-1256 without a byte-order mark. Persian yeh and Persian or Arabic-Indic digits
// have no byte there and are written as Arabic yeh and ASCII digits.
QByteArray toWindows1256(const QString &text);
// Reads every style and gives the sheet's bytes.
QByteArray generate(const Library &library);

} // namespace StyleSheet
