/*
 * Holds the current hit and the hit count; reset sets both, next and previous step round modulo
 * the count, and text turns the pair into the find bar's words.
 */
#include "logic/FindSteps.h"

#include <algorithm>

#include "store/PersianDigits.h"

void FindSteps::reset(int count)
{
    m_count = std::max(count, 0);
    m_current = m_count > 0 ? 0 : -1;
}

void FindSteps::next()
{
    if (m_count > 0)
        m_current = (m_current + 1) % m_count;
}

void FindSteps::previous()
{
    if (m_count > 0)
        m_current = (m_current + m_count - 1) % m_count;
}

QString FindSteps::text(int current, int count)
{
    if (count <= 0)
        return kNothingFound;
    return withPersianDigits(QStringLiteral("%1 از %2").arg(current + 1).arg(count));
}
