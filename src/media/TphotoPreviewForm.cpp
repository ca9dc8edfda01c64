#include "TphotoPreviewForm.h"

#include "DesignLayouts.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

TphotoPreviewForm::TphotoPreviewForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::photoPreviewForm(), true)
{
    build();
}

void TphotoPreviewForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
