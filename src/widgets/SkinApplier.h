#pragma once

#include <QString>

class ProgramWindow;

// What a window asks of the skin engine: its skin applied at activation, and the folder its
// skin, media files, covers and blank page are found in.
class SkinApplier
{
public:
    virtual ~SkinApplier() = default;

    virtual void load(ProgramWindow *window) = 0;
    // The folder holding the theme folder, forward slashes only; recomputed by every load.
    virtual const QString &skinBaseDir() const = 0;
};
