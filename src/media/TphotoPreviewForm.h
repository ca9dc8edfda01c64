#pragma once

#include "PlaceholderWindow.h"

// The photo viewer. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TphotoPreviewForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TphotoPreviewForm(ProgramContext &context);
};
