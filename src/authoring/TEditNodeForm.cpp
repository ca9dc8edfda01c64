#include "TEditNodeForm.h"

#include "DesignLayouts.h"

TEditNodeForm::TEditNodeForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::EditNodeForm(), false)
{
}
