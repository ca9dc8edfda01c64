#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The scripts the program runs inside a book page, in its own script world, and the token that
// ties a document to the navigation that loaded it: a "load" query item in the document's
// address, which a file address ignores.
namespace PageScripts {

// Name under which the page's web channel publishes PageReports (the ready script uses it).
inline constexpr char16_t reportsName[] = u"pageReports";

// url with the token of navigation number load.
QUrl withLoad(const QUrl &url, quint64 load);
// The navigation number url carries, or 0 for none.
quint64 loadOf(const QUrl &url);

// Injected into every top-level document as it is created: reports through the web channel
// when the document's own parser has built it (DOMContentLoaded).
QString readyScript();
// Scripts that, run in order, append html at the end of the body of the document of
// navigation load, and nowhere else. They wait for the document's own body. The text travels
// in slices and is parsed as it arrives; finished parts move into the page in whole pieces,
// the first at once and the rest a frame at a time, so that a large page shows its beginning
// at once. No piece ends inside a word.
// A page nested deeper than 4,096 elements is cut where it gets that deep, with a Persian note
// in place of the rest.
QStringList insertScripts(quint64 load, const QString &html);
// html as insertScripts sends it: whole, or cut at the element that nests too deep.
QString boundedNesting(const QString &html);
// text as a JavaScript string literal: every character kept, nothing that ends the string.
QString literal(QStringView text);

} // namespace PageScripts
