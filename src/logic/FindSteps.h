#pragma once

#include <QString>

// Which of a find's hits is the current one. Stepping goes round: on from the last hit is the
// first, back from the first is the last.
class FindSteps
{
public:
    // A new find: the first hit is current, none when there are none.
    void reset(int count);
    int count() const { return m_count; }
    // The current hit, from 0; -1 when there is none.
    int current() const { return m_current; }
    void next();
    void previous();

    // What the find bar says: "۲ از ۵", or kNothingFound.
    QString text() const { return text(m_current, m_count); }
    static QString text(int current, int count);
    static inline const QString kNothingFound = QStringLiteral("یافت نشد");

private:
    int m_count = 0;
    int m_current = -1;
};
