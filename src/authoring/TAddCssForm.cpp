#include "TAddCssForm.h"

#include "DesignLayouts.h"

TAddCssForm::TAddCssForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::AddCssForm(), true)
{
}
