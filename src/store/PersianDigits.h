#pragma once

#include <QString>

// The text with every ASCII digit written as the Persian digit of the same value (U+06F0 to
// U+06F9), as Persian print shows numbers; every other character stays.
QString withPersianDigits(const QString &text);
