#include "TfilmViewForm.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

WindowLayout TfilmViewForm::designLayout()
{
    WindowLayout layout{QStringLiteral("filmViewForm"), QStringLiteral("پخش فیلم و صدا"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    layout.controls += WindowButtons::layout();
    return layout;
}

TfilmViewForm::TfilmViewForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
{
    build();
}

void TfilmViewForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
