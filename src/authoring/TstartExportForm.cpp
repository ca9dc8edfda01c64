#include "TstartExportForm.h"

WindowLayout TstartExportForm::designLayout()
{
    WindowLayout layout{QStringLiteral("startExportForm"), QStringLiteral("تهيه خروجي"), QSize(372, 136), {}};
    return layout;
}

TstartExportForm::TstartExportForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), false)
{
    build();
}
