#include "TfilmViewForm.h"

#include "DesignLayouts.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

TfilmViewForm::TfilmViewForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::filmViewForm(), true)
{
    build();
}

void TfilmViewForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
