#include "TEditNodeForm.h"

#include "DesignLayouts.h"

TEditNodeForm::TEditNodeForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::EditNodeForm(), false)
{
    build();
}
