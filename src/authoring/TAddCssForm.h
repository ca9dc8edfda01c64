#pragma once

#include "widgets/PlaceholderWindow.h"

// The style sheet editor: created at start-up like every window, so far with only the controls
// of its layout table over its skinned background.
class TAddCssForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TAddCssForm(ProgramContext &context);
};
