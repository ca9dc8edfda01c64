#include "TEditNodeForm.h"

WindowLayout TEditNodeForm::designLayout()
{
    WindowLayout layout{QStringLiteral("EditNodeForm"), QStringLiteral("تغییر عنوان موضوع"), QSize(300, 120), {}};
    return layout;
}

TEditNodeForm::TEditNodeForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), false)
{
    build();
}
