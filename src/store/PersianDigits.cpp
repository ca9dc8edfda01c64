/*
 * Copies the text, then swaps each ASCII digit for the Persian digit of equal value.
 */
#include "store/PersianDigits.h"

QString withPersianDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // The offset from '0' picks the digit: '7' becomes U+06F0 + 7, which is U+06F7.
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(u'۰' + (c.unicode() - u'0')));
    }
    return result;
}
