#include "TsearchForm.h"

#include "DesignLayouts.h"

TsearchForm::TsearchForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::searchForm(), true)
{
}
