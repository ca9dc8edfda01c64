#pragma once

#include "PlaceholderWindow.h"

// The add-subject dialog. A framed dialog created at start-up like every window; its
// controls and behaviour come with its own feature.
class TAddNodeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TAddNodeForm(ProgramContext &context);
};
