#include "TTreeForm.h"

#include "DesignLayouts.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"

TTreeForm::TTreeForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::TreeForm(), true)
{
    build();
}

void TTreeForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
