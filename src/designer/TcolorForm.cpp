/*
 * A modal colour chooser. pick clears any earlier result, shows the current colour on the panel
 * and returns once the navigator's openModal comes back. A colour change on the panel stores the
 * shown colour and closes the window, while Escape closes it with nothing stored.
 */
#include "designer/TcolorForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "skin/WindowLayouts.h"
#include "widgets/GammaPanel.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

TcolorForm::TcolorForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::colorForm(), false)
{
    build();
    m_panel = control<GammaPanel>(QStringLiteral("JvGammaPanel1"));
    onSignal(m_panel, &GammaPanel::colorChanged, &TcolorForm::JvGammaPanel1ChangeColor);
    setKeyPreview(true);
}

QWidget *TcolorForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind == u"TJvGammaPanel")
        return new GammaPanel(parent);
    return nullptr;
}

std::optional<QColor> TcolorForm::pick(const QColor &current)
{
    m_picked.reset();
    m_panel->setCurrentColor(current);
    context().navigator->openModal(this);
    return m_picked;
}

void TcolorForm::FormActivate()
{
    copyProgramFont();
    // The window is centred on the primary screen's available area each time it is activated. With
    // no primary screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_panel->setFocus(Qt::OtherFocusReason);
}

bool TcolorForm::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    context().navigator->close(this);
    return true;
}

void TcolorForm::JvGammaPanel1ChangeColor()
{
    m_picked = m_panel->shownColor();
    context().navigator->close(this);
}
