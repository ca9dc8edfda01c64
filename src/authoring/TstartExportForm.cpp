#include "authoring/TstartExportForm.h"

#include "skin/WindowLayouts.h"

TstartExportForm::TstartExportForm(ProgramContext &context)
    : PlaceholderWindow(context, WindowLayouts::startExportForm(), false)
{
}
