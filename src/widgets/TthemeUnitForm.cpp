/*
 * Skins a program window from files under its skin folder. load records the window and the folder,
 * then reads every component's bounds (and one list kind's colour) from the window's skin ini. It
 * then gives each visible picture control its skin picture and reads that control's bounds once
 * more. A control's ini section is its object name, and the window's section is the window's
 * object name. WriteControlPlacement writes the current bounds back to the same file, and the
 * placement methods return early until load has set the window.
 */
#include "TthemeUnitForm.h"

#include <optional>

#include <QFileInfo>
#include <QImageReader>

#include "LibraryPaths.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "ProgramWindow.h"
#include "SkinIni.h"
#include "SkinValues.h"
#include "TitleListBox.h"

namespace {

// Pictures larger than this are decoded scaled down: they are stretched into a control no
// larger than a screen anyway, and a full decode could pass the image reader's memory limit.
constexpr int maxDecodedSide = 4096;

struct SkinPicture
{
    QImage image;
    QSize naturalSize;
};

// The size is read from the header before decoding. A picture wider or taller than 4096 is decoded
// scaled to fit and keeps its shape: 8192×4096 decodes at 4096×2048, while naturalSize stays
// 8192×4096. When the header gives no size, the decoded size is used as the natural one.
std::optional<SkinPicture> readSkinPicture(const QString &file)
{
    QImageReader reader(file);
    const QSize natural = reader.size();
    if (natural.isValid()
        && (natural.width() > maxDecodedSide || natural.height() > maxDecodedSide))
        reader.setScaledSize(natural.scaled(maxDecodedSide, maxDecodedSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A failed read yields no picture, only a warning that names the file and gives the reader's
    // error.
    if (image.isNull()) {
        qWarning("Skin picture %s cannot be read: %s", qPrintable(file),
                 qPrintable(reader.errorString()));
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
    const QString file = LibraryPaths::themePicture(m_skinBaseDir, m_skinTarget->windowName(),
                                                    control->objectName());
    if (QFileInfo(file).isFile()) {
        // A broken skin picture must not end the program: the control keeps the picture it
        // has and the rest of the window is still skinned.
        if (const std::optional<SkinPicture> loaded = readSkinPicture(file)) {
            // autoSize is read here, before it is switched off below. So only a control that was
            // sizing itself to its picture is resized, and it takes the natural size, not the
            // decoded one.
            const bool sizesToPicture = control->autoSize();
            control->setPicture(loaded->image);
            if (sizesToPicture)
                control->resize(loaded->naturalSize);
        }
    }
    // Whether or not a picture was found, the control ends up stretched and not auto-sized. Its
    // bounds are then read from the ini with its current geometry as the default.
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
    window->setBounds(ini.readBounds(sectionOf(window), window->bounds()));
    for (QWidget *control : window->components()) {
        control->setGeometry(ini.readBounds(sectionOf(control), control->geometry()));
        // Only the owner-drawn list kind itself takes a colour, not kinds derived from it.
        auto *list = qobject_cast<TitleListBox *>(control);
        if (list && ProgramWindow::kindOf(control) == u"TJvListBox") {
            // The colour is stored as an integer and is set only when the section has one;
            // otherwise the list keeps its colour.
            if (const std::optional<int> colour = ini.readInt(sectionOf(control), QStringLiteral("Color")))
                list->setBackgroundColor(SkinValues::colorFromInt(*colour));
        }
    }
}

void TthemeUnitForm::setObjectProperties(QWidget *control)
{
    if (!m_skinTarget || !control)
        return;
    const SkinIni ini(iniFile());
    control->setGeometry(ini.readBounds(sectionOf(control), control->geometry()));
}

// Every component's bounds are written, hidden or not, and the file is saved once at the end.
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
