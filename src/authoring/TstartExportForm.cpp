#include "TstartExportForm.h"

#include "DesignLayouts.h"

TstartExportForm::TstartExportForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::startExportForm(), false)
{
    build();
}
