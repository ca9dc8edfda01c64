#include "authoring/TTreeForm.h"

#include "skin/WindowLayouts.h"

TTreeForm::TTreeForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::TreeForm(), true)
{
}
