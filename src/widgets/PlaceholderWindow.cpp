#include "PlaceholderWindow.h"

#include "ProgramContext.h"
#include "TthemeUnitForm.h"

PlaceholderWindow::PlaceholderWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize)
    : ProgramWindow(context, layout, fullSize)
{
    build();
}

void PlaceholderWindow::FormActivate()
{
    if (!isFullSize())
        return;
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
}
