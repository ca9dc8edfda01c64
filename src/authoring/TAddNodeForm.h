#pragma once

#include "widgets/TitleDialog.h"

// The add dialog: the title of a new subject, empty at every opening.
class TAddNodeForm : public TitleDialog
{
    Q_OBJECT
public:
    explicit TAddNodeForm(ProgramContext &context);

    void FormActivate() override;
};
