/*
 * Opens the shared title dialog for adding, with an empty title at every activation.
 */
#include "authoring/TAddNodeForm.h"

#include "skin/WindowLayouts.h"

TAddNodeForm::TAddNodeForm(ProgramContext &context)
    : TitleDialog(context, WindowLayouts::AddNodeForm())
{
}

void TAddNodeForm::FormActivate()
{
    startEditing(QString());
}
