#pragma once

#include "widgets/PlaceholderWindow.h"

// The subject tree editor: created at start-up like every window, so far with only the controls
// of its layout table over its skinned background.
class TTreeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TTreeForm(ProgramContext &context);
};
