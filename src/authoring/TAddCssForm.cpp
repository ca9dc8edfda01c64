#include "TAddCssForm.h"

#include "DesignLayouts.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"

TAddCssForm::TAddCssForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::AddCssForm(), true)
{
    build();
}

void TAddCssForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
