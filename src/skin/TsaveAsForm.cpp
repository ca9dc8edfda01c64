/*
 * A fixed 315 by 141 window named saveAsForm, with no controls, built when it is constructed.
 */
#include "TsaveAsForm.h"

WindowLayout TsaveAsForm::designLayout()
{
    WindowLayout layout{QStringLiteral("saveAsForm"), QStringLiteral("saveAsForm"), QSize(315, 141), {}};
    return layout;
}

TsaveAsForm::TsaveAsForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), false)
{
    build();
}
