#include "TAddNodeForm.h"

#include "DesignLayouts.h"

TAddNodeForm::TAddNodeForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::AddNodeForm(), false)
{
    build();
}
