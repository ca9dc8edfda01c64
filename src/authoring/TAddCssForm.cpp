#include "TAddCssForm.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"

WindowLayout TAddCssForm::designLayout()
{
    WindowLayout layout{QStringLiteral("AddCssForm"), QStringLiteral("ویرایش شیوه‌نامه"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    return layout;
}

TAddCssForm::TAddCssForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
{
    build();
}

void TAddCssForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
