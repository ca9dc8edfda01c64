/*
 * Writes a playback time as zero-padded minutes and seconds, with an hour field when asked for,
 * then turns the digits Persian.
 */
#include "logic/PlaybackTime.h"

#include "store/PersianDigits.h"

namespace {

constexpr qint64 kHourMs = 3'600'000;

} // namespace

namespace PlaybackTime {

QString text(qint64 milliseconds, bool withHours)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    const qint64 hours = seconds / 3600;
    // With hours, the minutes wrap at 60; without them, they run on: 3,909,000 ms is 1:05:09 with
    // hours, or 65:09 without.
    const qint64 minutes = withHours ? seconds / 60 % 60 : seconds / 60;
    const QString clock =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return withPersianDigits(withHours ? QString::number(hours) + u':' + clock : clock);
}

bool needsHours(qint64 durationMs)
{
    return durationMs >= kHourMs;
}

} // namespace PlaybackTime
