#include "cli/VisibleText.h"

namespace VisibleText {

namespace {

QString hex(uint value, int digits)
{
    return QString::number(value, 16).rightJustified(digits, u'0');
}

// Length of the UTF-8 sequence starting at index, or 0 when the bytes there are not one.
qsizetype utf8SequenceAt(const QByteArray &bytes, qsizetype index)
{
    const auto lead = uchar(bytes.at(index));
    const qsizetype length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead <= 0xDF   ? 2
        : lead >= 0xE0 && lead <= 0xEF   ? 3
        : lead >= 0xF0 && lead <= 0xF4   ? 4
                                         : 0;
    if (length == 0 || index + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((uchar(bytes.at(index + i)) & 0xC0) != 0x80)
            return 0;
    }
    // Over-long forms and surrogates decode to the replacement character.
    if (length > 1 && QString::fromUtf8(bytes.constData() + index, length).contains(QChar::ReplacementCharacter))
        return 0;
    return length;
}

// The embeddings, overrides and isolates: a title holding one reorders the rest of the
// terminal's line. The marks (U+200E, U+200F) only lean on their neighbours and stay.
bool isDirectionControl(char16_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString escaped(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        switch (code) {
        case u'\n':
            shown += QStringLiteral("\\n");
            continue;
        case u'\r':
            shown += QStringLiteral("\\r");
            continue;
        case u'\t':
            shown += QStringLiteral("\\t");
            continue;
        case u'\\':
            shown += QStringLiteral("\\\\");
            continue;
        default:
            break;
        }
        if (code < 0x20 || code == 0x7F)
            shown += QStringLiteral("\\x") + hex(code, 2);
        else if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || isDirectionControl(code))
            shown += QStringLiteral("\\u") + hex(code, 4);
        else
            shown += c;
    }
    return shown;
}

QString escapedBytes(const QByteArray &bytes)
{
    QString shown;
    qsizetype index = 0;
    while (index < bytes.size()) {
        const qsizetype length = utf8SequenceAt(bytes, index);
        if (length == 0) {
            shown += QStringLiteral("\\x") + hex(uchar(bytes.at(index)), 2);
            ++index;
            continue;
        }
        shown += escaped(QString::fromUtf8(bytes.constData() + index, length));
        index += length;
    }
    return shown;
}

} // namespace VisibleText
