#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// What the text commands print keeps one record on one line and sends no escape codes to the
// terminal: titles come from libraries made by strangers. Control characters are shown as
// escapes: "\n", "\r", "\t", "\\" for a backslash, "\xHH" for the other C0 controls and DEL,
// "\uHHHH" for the C1 controls, the Unicode line and paragraph separators and the bidirectional
// embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which would reorder
// the rest of the line. Everything else, the marks U+200E and U+200F and the zero-width
// non-joiner of Persian words included, is printed as it is.
namespace VisibleText {

QString escaped(QStringView text);
// Bytes the system gave (a path): runs of valid UTF-8 as escaped text, other bytes as "\xHH".
QString escapedBytes(const QByteArray &bytes);

} // namespace VisibleText
