#pragma once

#include "PlaceholderWindow.h"

// The subject tree editor. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TTreeForm : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit TTreeForm(ProgramContext &context);
};
