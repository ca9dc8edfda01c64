/*
 * Maps a jump, a volume step and a key press to their outcome, with no media engine; the player
 * view calls these and applies what they return.
 */
#include "logic/PlaybackSteps.h"

#include <algorithm>

namespace PlaybackSteps {

Landing jump(qint64 fromMs, qint64 byMs, qint64 durationMs)
{
    const qint64 target = fromMs + byMs;
    // A target exactly at the length also ends the item: from 20000 by 30000 with a length of
    // 50000 ends at 50000.
    if (durationMs > 0 && target >= durationMs)
        return {true, durationMs};
    // A jump back past the start becomes 0: from 3000 by -5000 gives -2000, which lands at 0.
    return {false, std::max<qint64>(0, target)};
}

int stepVolume(int volume, int delta)
{
    return std::clamp(volume + delta, 0, 100);
}

Command commandForKey(int key, Qt::KeyboardModifiers modifiers, Qt::LayoutDirection direction)
{
    // Shift alone is not among these, so it leaves the key to the player.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Command::None;
    const bool rightToLeft = direction == Qt::RightToLeft;
    switch (key) {
    case Qt::Key_Space:
        return Command::PlayPause;
    case Qt::Key_Left:
        return rightToLeft ? Command::Forward : Command::Back;
    case Qt::Key_Right:
        return rightToLeft ? Command::Back : Command::Forward;
    case Qt::Key_Up:
        return Command::VolumeUp;
    case Qt::Key_Down:
        return Command::VolumeDown;
    default:
        return Command::None;
    }
}

} // namespace PlaybackSteps
