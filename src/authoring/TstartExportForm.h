#pragma once

#include "PlaceholderWindow.h"

// The CD export window. A framed dialog created at start-up like every window; its
// controls and behaviour come with its own feature.
class TstartExportForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TstartExportForm(ProgramContext &context);
};
