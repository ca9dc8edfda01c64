#pragma once

#include <QtGlobal>

// A stretch of a text in UTF-16 units: [start, end).
struct TextRange
{
    qsizetype start = 0;
    qsizetype end = 0;

    bool isEmpty() const { return end <= start; }
    bool operator==(const TextRange &other) const = default;
};
