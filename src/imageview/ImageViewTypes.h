#pragma once

// The image view's enumerations. Their order fixes the values 0, 1, 2, 3 that stored layouts
// and skins keep, so new values only ever go at the end.

enum TScaleMode : int {
    smNormal,  // natural size
    smStretch, // stretched to the client area, proportions not kept
    smScale,   // natural size times Scale
    smResize   // natural size times FitScale: the whole picture fits, proportions kept
};

enum TImageAlignment : int { iaTopLeft, iaCenter, iaTopRight };

enum TZoomKind : int { zkIn, zkOut, zkFit };

enum TBorderStyle : int { bsNone, bsSingle };

// What a scroll bar or an arrow key asks of one axis.
enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Track, ToStart, ToEnd, EndScroll };

// Where a picture decode stands when it reports progress.
enum TProgressStage : int { psStarting, psRunning, psEnding };
