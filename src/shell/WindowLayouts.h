#pragma once

#include <QList>

#include "WindowLayout.h"

// The design layout of every window that applies a skin, for the default skin's writer.
QList<WindowLayout> skinnedWindowLayouts();
