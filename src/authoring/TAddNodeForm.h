#pragma once

#include "widgets/PlaceholderWindow.h"

// The add-subject dialog: a framed dialog created at start-up like every window, so far with
// only the controls of its layout table.
class TAddNodeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TAddNodeForm(ProgramContext &context);
};
