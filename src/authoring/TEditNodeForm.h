#pragma once

#include "PlaceholderWindow.h"

// The rename-subject dialog. A framed dialog created at start-up like every window; its
// controls and behaviour come with its own feature.
class TEditNodeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TEditNodeForm(ProgramContext &context);
};
