#include "designer/TsaveAsForm.h"

#include "skin/WindowLayouts.h"

TsaveAsForm::TsaveAsForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::saveAsForm(), false)
{
}
