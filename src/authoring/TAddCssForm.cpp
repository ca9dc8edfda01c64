#include "authoring/TAddCssForm.h"

#include "skin/WindowLayouts.h"

TAddCssForm::TAddCssForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::AddCssForm(), true)
{
}
