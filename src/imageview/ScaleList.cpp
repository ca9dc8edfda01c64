#include "imageview/ScaleList.h"

#include <cmath>

ScaleValueError::ScaleValueError(const QString &entry)
    : std::runtime_error(QStringLiteral("'%1' is not a valid Scale value.").arg(entry).toStdString()),
      m_entry(entry)
{
}

namespace ScaleList {

QStringList defaults()
{
    return {QStringLiteral("00.10"), QStringLiteral("00.25"), QStringLiteral("00.50"),
            QStringLiteral("00.75"), QStringLiteral("01.00"), QStringLiteral("01.50"),
            QStringLiteral("02.00"), QStringLiteral("04.00"), QStringLiteral("08.00")};
}

std::optional<double> toScale(const QString &entry)
{
    // QString::toDouble reads the C locale: a point, no group separators, so "0,5" fails
    // as the list's rule wants. Infinity and NaN are words, not scales.
    bool ok = false;
    const double value = entry.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringList normalized(const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (!toScale(entry))
            throw ScaleValueError(entry);
    }
    QStringList sorted = entries;
    sorted.sort(Qt::CaseInsensitive);
    sorted.removeDuplicates();
    return sorted;
}

std::optional<double> zoomStep(const QStringList &scales, double scale, bool zoomIn)
{
    if (scales.isEmpty())
        return std::nullopt;
    // i counts from 1, as the walk is described: the first entry above the scale, or one past
    // the end with the last entry as the candidate.
    qsizetype i = 1;
    double candidate = 0.0;
    for (; i <= scales.size(); ++i) {
        candidate = toScale(scales.at(i - 1)).value_or(0.0);
        if (candidate > scale)
            break;
    }
    if (i > scales.size())
        candidate = toScale(scales.last()).value_or(0.0);
    if (!zoomIn && i > 1) {
        candidate = toScale(scales.at(i - 2)).value_or(0.0);
        if (candidate == scale && i > 2)
            candidate = toScale(scales.at(i - 3)).value_or(0.0);
    }
    return candidate;
}

} // namespace ScaleList
