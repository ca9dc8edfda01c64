#pragma once

#include "PlaceholderWindow.h"

// The save-skin-as dialog. A framed dialog created at start-up like every window; its
// controls and behaviour come with its own feature.
class TsaveAsForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TsaveAsForm(ProgramContext &context);
};
