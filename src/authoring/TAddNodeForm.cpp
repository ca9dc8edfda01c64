#include "TAddNodeForm.h"

#include "DesignLayouts.h"

TAddNodeForm::TAddNodeForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::AddNodeForm(), false)
{
}
