#pragma once

#include "ProgramWindow.h"

// The CD export window. A framed dialog created at start-up like every window; its
// controls and behaviour come with its own feature.
class TstartExportForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TstartExportForm(ProgramContext &context);
};
