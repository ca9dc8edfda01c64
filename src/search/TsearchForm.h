#pragma once

#include "PlaceholderWindow.h"

// The search window. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TsearchForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TsearchForm(ProgramContext &context);
};
