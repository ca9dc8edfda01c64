#include "TfilmViewForm.h"

#include "DesignLayouts.h"

TfilmViewForm::TfilmViewForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::filmViewForm(), true)
{
}
