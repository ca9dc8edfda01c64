#include "authoring/TAddNodeForm.h"

#include "skin/WindowLayouts.h"

TAddNodeForm::TAddNodeForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::AddNodeForm(), false)
{
}
