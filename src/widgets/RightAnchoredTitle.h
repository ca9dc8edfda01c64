#pragma once

#include <QString>

class NumberRunLabel;

// A window's title label as right-to-left labels behave: it keeps its right edge (within the
// window) and is sized to its title, growing leftwards as far as a left limit. A title too
// long for that room is cut there, or elided, and shows whole in the tooltip. The reader's
// page title, the player's title and the photo viewer's differ only in these settings.
struct RightAnchoredTitle
{
    enum class Height {
        Kept,        // as the layout or the skin made it
        Text,        // one line of the title
        AtLeastText, // as made, or one line of the title when that is taller
    };

    int leftLimit = 0; // the leftmost x the label may take in its parent
    bool elide = false;
    Height height = Height::Kept;

    // Shows title in label and fits the label to it.
    void show(NumberRunLabel *label, const QString &title) const;
};
