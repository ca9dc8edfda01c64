#pragma once

#include <QList>

#include "skin/WindowLayout.h"

// The layout of every window: the window is built from its table, the default pictures
// are drawn from it and the default skin is written from it.
namespace WindowLayouts {

WindowLayout zeroForm();
WindowLayout mainForm();
WindowLayout TreeForm();
WindowLayout EditNodeForm();
WindowLayout AddNodeForm();
WindowLayout alphabetListForm();
WindowLayout pageForm2();
WindowLayout AddCssForm();
WindowLayout filmViewForm();
WindowLayout pageForm1();
WindowLayout photoPreviewForm();
WindowLayout startExportForm();
WindowLayout searchForm();
WindowLayout galleryForm();
WindowLayout saveAsForm();
// The skin designer's colour window, made when first asked for.
WindowLayout colorForm();

// The four window buttons at the top right of a full-size window. On the main window the exit
// button takes the home button's place and the home button is hidden.
QList<ControlEntry> windowButtons(bool mainWindow = false);

// The windows the default skin carries files for, in the order they are written.
QList<WindowLayout> skinnedWindows();

} // namespace WindowLayouts
