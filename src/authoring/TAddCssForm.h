#pragma once

#include "ProgramWindow.h"

// The style sheet editor. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TAddCssForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TAddCssForm(ProgramContext &context);
    void FormActivate() override;
};
