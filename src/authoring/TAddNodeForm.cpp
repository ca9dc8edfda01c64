#include "TAddNodeForm.h"

WindowLayout TAddNodeForm::designLayout()
{
    WindowLayout layout{QStringLiteral("AddNodeForm"), QStringLiteral("موضوع جدید"), QSize(300, 120), {}};
    return layout;
}

TAddNodeForm::TAddNodeForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), false)
{
    build();
}
