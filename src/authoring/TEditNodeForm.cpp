#include "authoring/TEditNodeForm.h"

#include "skin/WindowLayouts.h"

TEditNodeForm::TEditNodeForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::EditNodeForm(), false)
{
}
