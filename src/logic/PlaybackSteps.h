#pragma once

#include <Qt>

// What the player's buttons and keys do to the playback position and the volume, apart from
// any media engine.
namespace PlaybackSteps {

inline constexpr qint64 kJumpMs = 30'000;   // the jump buttons
inline constexpr qint64 kKeyStepMs = 5'000; // the arrow keys
inline constexpr int kVolumeStep = 5;       // the up and down keys, on a scale of 0 to 100

// Where a jump of byMs from fromMs lands. The media engine takes no negative position, so a
// jump back past the start plays from the start; a jump past the end ends the item. An
// unknown length (0 or less) ends nothing.
struct Landing
{
    bool ends = false;
    qint64 position = 0;

    bool operator==(const Landing &) const = default;
};
Landing jump(qint64 fromMs, qint64 byMs, qint64 durationMs);

// The volume moved by delta and kept within 0 to 100.
int stepVolume(int volume, int delta);

enum class Command { None, PlayPause, Forward, Back, VolumeUp, VolumeDown };

// The player's keys: Space plays or pauses, the arrows along the time line seek and the
// others change the volume. The time line runs the way the reader reads, so in
// right-to-left text "forward" is the left arrow. Keys held with Ctrl, Alt or Meta are not
// the player's.
Command commandForKey(int key, Qt::KeyboardModifiers modifiers, Qt::LayoutDirection direction);

} // namespace PlaybackSteps
