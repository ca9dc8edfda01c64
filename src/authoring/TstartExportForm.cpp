#include "TstartExportForm.h"

#include "DesignLayouts.h"

TstartExportForm::TstartExportForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::startExportForm(), false)
{
}
