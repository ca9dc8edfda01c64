/*
 * Builds the window from its layout table at construction; at each activation a full-size one
 * reapplies the skin and copies the program font.
 */
#include "widgets/PlaceholderWindow.h"

#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"

PlaceholderWindow::PlaceholderWindow(ProgramContext &context, const WindowLayout &layout, bool fullSize)
    : ProgramWindow(context, layout, fullSize)
{
    build();
}

void PlaceholderWindow::FormActivate()
{
    if (!isFullSize())
        return;
    context().skin->load(this);
    copyProgramFont();
}
