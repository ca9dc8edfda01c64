#pragma once

#include <QString>

// The demo library that the project ships instead of real content: Persian subjects,
// books with written pages, drawn covers and photos, synthesised sounds and films.
namespace DemoLibrary {

// Writes a complete demo library into dir (created if missing): "info.dat" (replaced),
// "blank.html" and the "Photo", "Sound" and "Film" folders. Other files in dir are left
// alone. Needs a QGuiApplication, for the fonts of the drawn lettering. Throws
// DemoError on failure, naming the file that could not be written.
void write(const QString &dir);

} // namespace DemoLibrary
