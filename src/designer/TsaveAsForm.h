#pragma once

#include "widgets/PlaceholderWindow.h"

// The save-skin-as dialog: a framed dialog created at start-up like every window, so far with
// only the controls of its layout table.
class TsaveAsForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TsaveAsForm(ProgramContext &context);
};
