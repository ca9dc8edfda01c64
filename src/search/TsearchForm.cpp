#include "TsearchForm.h"

#include "DesignLayouts.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

TsearchForm::TsearchForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::searchForm(), true)
{
    build();
}

void TsearchForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
