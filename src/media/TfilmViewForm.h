#pragma once

#include "PlaceholderWindow.h"

// The film and sound player. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TfilmViewForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TfilmViewForm(ProgramContext &context);
};
