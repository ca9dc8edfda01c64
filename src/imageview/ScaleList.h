#pragma once

#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringList>

// A standard scale list entry that is not a number. Its message names the entry.
class ScaleValueError : public std::runtime_error
{
public:
    explicit ScaleValueError(const QString &entry);
    QString entry() const { return m_entry; }

private:
    QString m_entry;
};

// The zoom steps of the image view: decimal texts written with a point and padded with
// leading zeros, so that their order as text is their numeric order, which the walk relies on.
namespace ScaleList {

QStringList defaults();

// The entry as a number; nullopt when it is not a finite decimal number written with a point.
std::optional<double> toScale(const QString &entry);

// The list the view keeps for the given entries: sorted as text, duplicates dropped.
// Throws ScaleValueError for the first entry that is not a number.
QStringList normalized(const QStringList &entries);

// The scale one zoom step in (zkIn) or out (zkOut) leads to from the given scale;
// nullopt for an empty list. A scale outside the list's range steps to its nearest end.
std::optional<double> zoomStep(const QStringList &scales, double scale, bool zoomIn);

} // namespace ScaleList
