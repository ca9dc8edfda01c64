/*
 * Builds the style sheet's text from the rows of styles and encodes it in Windows-1256; generate
 * chains the reading, the text and the encoding.
 */
#include "store/StyleSheet.h"

#include <QStringEncoder>

#include "store/Library.h"
#include "store/LibraryError.h"

namespace StyleSheet {

namespace {
// LF before CR: the order every line of the sheet ends in.
const QString lineEnd = QStringLiteral("\n\r");
}

QString text(const QList<StyleRecord> &styles)
{
    QString sheet = QStringLiteral("html {  direction:rtl;  border:0px;}") + lineEnd
        + QStringLiteral("body{background-color:#dfdecd;padding:0,0,0,0;margin:0,0,0,0;direction:rtl;"
                         "border:0px;/*font-family:terafik;font-weight:bold;font-size:12px;*/"
                         "color:black;direction:rtl;scrollbar-base-color: #c2dcc1;"
                         "scrollbar-3dlight-color: #c2dcc1;scrollbar-darkshadow-color: #c2dcc1;"
                         "scrollbar-highlight-color: #c2dcc1;}")
        + lineEnd;
    for (const StyleRecord &style : styles)
        sheet += QStringLiteral(".class") + QString::number(style.id) + u'{' + style.format + u'}' + lineEnd;
    return sheet;
}

QByteArray toWindows1256(const QString &text)
{
    QString mapped = text;
    // Each code unit is mapped in place before encoding, a digit by its offset from its block's
    // zero: Persian digit 0x06F3 becomes "3".
    for (QChar &c : mapped) {
        const char16_t u = c.unicode();
        if (u == 0x06CC)
            c = QChar(0x064A);
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    QStringEncoder encoder("windows-1256");
    return encoder.encode(mapped);
}

QByteArray generate(const Library &library)
{
    return toWindows1256(text(StyleQueries::all(library)));
}

} // namespace StyleSheet
