#include "TsearchForm.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

WindowLayout TsearchForm::designLayout()
{
    WindowLayout layout{QStringLiteral("searchForm"), QStringLiteral("جستجو"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    layout.controls += WindowButtons::layout();
    return layout;
}

TsearchForm::TsearchForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
{
    build();
}

void TsearchForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
