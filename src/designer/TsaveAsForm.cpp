#include "TsaveAsForm.h"

#include "DesignLayouts.h"

TsaveAsForm::TsaveAsForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::saveAsForm(), false)
{
    build();
}
