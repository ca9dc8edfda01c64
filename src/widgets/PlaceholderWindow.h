#pragma once

#include "ProgramWindow.h"

// A window whose controls and behaviour come with its own feature. Until then it is made at
// start-up like every window, from its layout table; a full-size one applies the skin and
// takes the program font at each activation, so it shows its skinned background.
class PlaceholderWindow : public ProgramWindow
{
    Q_OBJECT
public:
    PlaceholderWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize);
    void FormActivate() override;
};
