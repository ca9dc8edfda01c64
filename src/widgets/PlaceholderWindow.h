#pragma once

#include "widgets/ProgramWindow.h"

// A window that has only the controls of its layout table and no handlers of its own. It is
// made at start-up like every window; a full-size one applies the skin and takes the program
// font at each activation, so it shows its skinned background.
class PlaceholderWindow : public ProgramWindow
{
    Q_OBJECT
public:
    PlaceholderWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize);
    void FormActivate() override;
};
