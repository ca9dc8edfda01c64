#pragma once

#include "widgets/PlaceholderWindow.h"

// The CD export window: a framed dialog created at start-up like every window, so far with only
// the controls of its layout table.
class TstartExportForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TstartExportForm(ProgramContext &context);
};
