#include "TphotoPreviewForm.h"

#include "DesignLayouts.h"

TphotoPreviewForm::TphotoPreviewForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::photoPreviewForm(), true)
{
}
