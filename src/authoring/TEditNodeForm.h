#pragma once

#include "widgets/PlaceholderWindow.h"

// The rename-subject dialog: a framed dialog created at start-up like every window, so far with
// only the controls of its layout table.
class TEditNodeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TEditNodeForm(ProgramContext &context);
};
