#pragma once

#include <optional>

#include <QColor>

#include "widgets/ProgramWindow.h"

class GammaPanel;

// The skin designer's colour window: one colour panel. A click on a colour (or Enter at the
// keyboard marker) picks it and closes the window; Escape or the frame's close button picks
// nothing.
class TcolorForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TcolorForm(ProgramContext &context);

    // Opens the window modally over whatever is active, starting from current; the colour
    // picked, or nothing.
    std::optional<QColor> pick(const QColor &current);
    GammaPanel *panel() const { return m_panel; }

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent *event) override;
    void JvGammaPanel1ChangeColor();

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    GammaPanel *m_panel = nullptr;
    std::optional<QColor> m_picked;
};
