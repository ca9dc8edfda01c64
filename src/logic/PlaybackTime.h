#pragma once

#include <QString>

// Times of the player's transport bar, written with Persian digits: "۰۳:۰۷", and with hours
// ("۱:۰۵:۰۹") once the item is an hour long. Digits stay in the order a clock shows them,
// minutes on the left, inside right-to-left text as well.
namespace PlaybackTime {

// milliseconds as minutes and seconds (hours too when withHours); negative reads as 0.
QString text(qint64 milliseconds, bool withHours);
// Whether an item of this length shows hours in both of its times.
bool needsHours(qint64 durationMs);

} // namespace PlaybackTime
