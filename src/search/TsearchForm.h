#pragma once

#include "ProgramWindow.h"

// The search window. Its controls and behaviour come with its own feature; until then it is
// created at start-up like every window and shows its skinned background.
class TsearchForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TsearchForm(ProgramContext &context);
    void FormActivate() override;
};
