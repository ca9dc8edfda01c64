#include "designer/TthemeUnitForm.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFileInfo>
#include <QImageReader>

#include "skin/SkinIni.h"
#include "skin/SkinValues.h"
#include "store/LibraryPaths.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

namespace {

// Skin pictures are stretched into controls no larger than a screen. A larger picture is
// decoded scaled down to about a 4K screen; one whose header claims more than any real
// picture has (a few bytes can claim 65535 x 65535) is refused before anything is allocated.
constexpr int maxDecodedSide = 4096;
constexpr qint64 maxDecodedPixels = 3840 * 2160;
constexpr int maxPictureSide = 16384;

struct SkinPicture
{
    QImage image;
    QSize naturalSize;
};

// Called with a valid size only.
QSize decodedSize(const QSize &natural)
{
    const double width = natural.width();
    const double height = natural.height();
    const double shrink = std::min(
        {1.0, maxDecodedSide / width, maxDecodedSide / height, std::sqrt(double(maxDecodedPixels) / (width * height))});
    if (shrink >= 1.0)
        return natural;
    return QSize(std::max(1, int(width * shrink)), std::max(1, int(height * shrink)));
}

std::optional<SkinPicture> readSkinPicture(const QString &file)
{
    QImageReader reader(file);
    const QSize natural = reader.size();
    if (natural.width() > maxPictureSide || natural.height() > maxPictureSide) {
        qWarning("Skin picture %s claims %d x %d pixels and is not read", qPrintable(file), natural.width(),
                 natural.height());
        return std::nullopt;
    }
    if (natural.isValid() && decodedSize(natural) != natural)
        reader.setScaledSize(decodedSize(natural));
    const QImage image = reader.read();
    if (image.isNull()) {
        qWarning("Skin picture %s cannot be read: %s", qPrintable(file), qPrintable(reader.errorString()));
        return std::nullopt;
    }
    return SkinPicture{image, natural.isValid() ? natural : image.size()};
}

QString sectionOf(const QWidget *widget)
{
    return widget->objectName();
}

} // namespace

TthemeUnitForm::TthemeUnitForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("themeUnitForm"));
}

void TthemeUnitForm::load(ProgramWindow *window)
{
    m_skinTarget = window;
    window->setKeyPreview(true);
    m_skinBaseDir = SkinValues::skinBaseDir(window->context().executablePath, window->context().appDir);
    ReadControlPlacement();
    for (QWidget *component : window->components()) {
        auto *picture = qobject_cast<PictureControl *>(component);
        if (picture && !picture->isHidden())
            applyPicture(picture);
    }
}

void TthemeUnitForm::applyPicture(PictureControl *control)
{
    const QString file = LibraryPaths::themePicture(m_skinBaseDir, m_skinTarget->windowName(), control->objectName());
    if (QFileInfo(file).isFile()) {
        // A broken skin picture must not end the program: the control keeps the picture it
        // has and the rest of the window is still skinned.
        if (const std::optional<SkinPicture> loaded = readSkinPicture(file)) {
            const bool sizesToPicture = control->autoSize();
            control->setPicture(loaded->image);
            if (sizesToPicture)
                control->resize(loaded->naturalSize);
        }
    }
    control->setAutoSize(false);
    control->setStretch(true);
    setObjectProperties(control);
}

void TthemeUnitForm::ReadControlPlacement()
{
    if (!m_skinTarget)
        return;
    const SkinIni ini(iniFile());
    ProgramWindow *window = m_skinTarget;
    if (const auto placement = ini.readPlacement(sectionOf(window), window->bounds()))
        window->placeFromSkin(*placement);
    for (QWidget *control : window->components()) {
        if (const auto placement = ini.readPlacement(sectionOf(control), control->geometry()))
            window->placeControlFromSkin(control, *placement);
        // Only the owner-drawn list kind itself takes a colour, not kinds derived from it.
        auto *list = qobject_cast<TitleListBox *>(control);
        if (list && ProgramWindow::kindOf(control) == u"TJvListBox") {
            if (const std::optional<int> color = ini.readInt(sectionOf(control), QStringLiteral("Color")))
                list->setBackgroundColor(SkinValues::colorFromInt(*color));
        }
    }
}

void TthemeUnitForm::setObjectProperties(QWidget *control)
{
    if (!m_skinTarget || !control)
        return;
    const SkinIni ini(iniFile());
    if (const auto placement = ini.readPlacement(sectionOf(control), control->geometry()))
        m_skinTarget->placeControlFromSkin(control, *placement);
}

void TthemeUnitForm::WriteControlPlacement()
{
    if (!m_skinTarget)
        return;
    SkinIni ini(iniFile());
    ini.writeBounds(sectionOf(m_skinTarget), m_skinTarget->bounds());
    for (const QWidget *control : m_skinTarget->components())
        ini.writeBounds(sectionOf(control), control->geometry());
    ini.save();
}

QString TthemeUnitForm::iniFile() const
{
    return LibraryPaths::themeIni(m_skinBaseDir, m_skinTarget->windowName());
}
