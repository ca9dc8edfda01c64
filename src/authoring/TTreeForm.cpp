#include "TTreeForm.h"

#include "DesignLayouts.h"

TTreeForm::TTreeForm(ProgramContext &context)
    : PlaceholderWindow(context, DesignLayouts::TreeForm(), true)
{
}
