#pragma once

#include <QList>
#include <QString>

struct ControlEntry;
struct WindowLayout;

// Writes the default skin into a theme folder: one placement INI per window, with the design
// bounds of every control, and one JPEG default picture per picture control that is visible as
// designed (the skin engine never loads pictures of hidden controls). Needs a QGuiApplication,
// since the pictures carry Persian text. Throws LibraryError naming the file it cannot write.
class SkinWriter
{
public:
    static void write(const QString &themeDir, const QList<WindowLayout> &layouts);

    // The list colour the skin gives every owner-drawn list: #DFDECD as the skin's colour
    // integer, red in the low byte.
    static constexpr unsigned listColor = 0x00CDDEDF;

private:
    static void writeIni(const QString &themeDir, const WindowLayout &window);
    static void writePictures(const QString &themeDir, const WindowLayout &window);
};
