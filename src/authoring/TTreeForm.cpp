#include "TTreeForm.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"

WindowLayout TTreeForm::designLayout()
{
    WindowLayout layout{QStringLiteral("TreeForm"), QStringLiteral("ویرایش موضوعات"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    return layout;
}

TTreeForm::TTreeForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
{
    build();
}

void TTreeForm::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
