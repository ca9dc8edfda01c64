#pragma once

#include "PlaceholderWindow.h"

// The style sheet editor. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TAddCssForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TAddCssForm(ProgramContext &context);
};
