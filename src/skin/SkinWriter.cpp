#include "skin/SkinWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <SimpleIni.h>

#include "skin/DefaultSkinPictures.h"
#include "skin/WindowLayout.h"
#include "store/LibraryError.h"

namespace {

// The kind whose lists the skin colours; a derived or plain list box takes no colour.
const QString coloredListKind = QStringLiteral("TJvListBox");

void setInteger(CSimpleIniA &ini, const QString &section, const char *key, long value)
{
    ini.SetLongValue(section.toUtf8().constData(), key, value);
}

void setBounds(CSimpleIniA &ini, const QString &section, const QRect &bounds)
{
    setInteger(ini, section, "Top", bounds.top());
    setInteger(ini, section, "Left", bounds.left());
    setInteger(ini, section, "Width", bounds.width());
    setInteger(ini, section, "Height", bounds.height());
}

QString picturePath(const QString &themeDir, const WindowLayout &window, const ControlEntry &control)
{
    return QDir(themeDir).filePath(window.name + u'_' + control.name + QStringLiteral(".jpg"));
}

} // namespace

void SkinWriter::write(const QString &themeDir, const QList<WindowLayout> &layouts)
{
    if (!QDir().mkpath(themeDir))
        throw LibraryError(QStringLiteral("Unable to create the folder %1").arg(themeDir));
    for (const WindowLayout &window : layouts) {
        writeIni(themeDir, window);
        writePictures(themeDir, window);
    }
}

// A new file each time, so a control dropped from a layout leaves no stale section. The
// window's own section holds only its size: a position there would pin the window on the
// screen at every activation instead of letting it be centred when first shown.
void SkinWriter::writeIni(const QString &themeDir, const WindowLayout &window)
{
    CSimpleIniA ini;
    ini.SetSpaces(false); // "Top=12", as the skin engine and the Windows profile functions write
    const QString windowSection = window.name;
    setInteger(ini, windowSection, "Width", window.size.width());
    setInteger(ini, windowSection, "Height", window.size.height());
    for (const ControlEntry &control : window.controls) {
        setBounds(ini, control.name, control.bounds);
        if (control.kind == coloredListKind)
            setInteger(ini, control.name, "Color", long(listColor));
    }
    const QString path = QDir(themeDir).filePath(window.name + QStringLiteral(".ini"));
    if (ini.SaveFile(QFile::encodeName(path).constData(), false) != SI_OK)
        throw LibraryError(QStringLiteral("Unable to write to %1").arg(path));
}

void SkinWriter::writePictures(const QString &themeDir, const WindowLayout &window)
{
    for (const ControlEntry &control : window.controls) {
        if (!control.visible || !DefaultSkinPictures::hasPicture(control) || control.bounds.isEmpty())
            continue;
        const QImage picture = DefaultSkinPictures::draw(window, control);
        const QString path = picturePath(themeDir, window, control);
        if (picture.isNull() || !picture.save(path, "JPG", 92))
            throw LibraryError(QStringLiteral("Unable to write to %1").arg(path));
    }
}
