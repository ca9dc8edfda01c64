#include "TsaveAsForm.h"

#include "DesignLayouts.h"

TsaveAsForm::TsaveAsForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::saveAsForm(), false)
{
}
