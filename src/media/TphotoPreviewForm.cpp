#include "TphotoPreviewForm.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

WindowLayout TphotoPreviewForm::designLayout()
{
    WindowLayout layout{QStringLiteral("photoPreviewForm"), QStringLiteral("نمایش تصویر"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    layout.controls += WindowButtons::layout();
    return layout;
}

TphotoPreviewForm::TphotoPreviewForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
{
    build();
}

void TphotoPreviewForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
