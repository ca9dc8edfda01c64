#pragma once

class QCursor;

// The image view's four cursors, drawn by the program: 32 x 32, monochrome.
namespace ImageViewCursors {

enum Id : int { ZoomIn = 1301, ZoomOut = 1302, Hand = 1303, HandGrab = 1304 };

// Registers the four under their ids; start-up calls it once before any window is made.
// Calling it again changes nothing.
void registerCursors();

QCursor draw(Id id);

} // namespace ImageViewCursors
