/*
 * Makes a QLabel answer clicks. An event filter, owned by the label as its parent, emits clicked()
 * when a left press is released inside the label. In the Button role it also emits clicked() for
 * Return, Enter or Space. On any role, the label is underlined while it holds focus.
 */
#include "search/LabelClicks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

LabelClicks::LabelClicks(QLabel *label, Role role)
    : QObject(label),
      m_label(label),
      m_role(role)
{
    label->installEventFilter(this);
    if (role == Role::Button) {
        label->setCursor(Qt::PointingHandCursor);
        // Strong focus lets Tab and clicks reach the label, so its key presses and focus underline
        // apply.
        label->setFocusPolicy(Qt::StrongFocus);
    }
}

LabelClicks *LabelClicks::attach(QLabel *label, Role role)
{
    return new LabelClicks(label, role);
}

bool LabelClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left press arms the click; any other press disarms it.
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return false;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // As with a button, letting go outside the label takes the click back.
        const bool click =
            m_pressed && mouse->button() == Qt::LeftButton && m_label->rect().contains(mouse->position().toPoint());
        // Reset on every release so that a later release without a press does not count as a
        // click.
        m_pressed = false;
        if (click)
            emit clicked();
        // A completed click is consumed; other releases still reach the label.
        return click;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (m_role == Role::Button && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            emit clicked();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Only the underline is set here; every other part of the font still follows the window.
        QFont font;
        if (event->type() == QEvent::FocusIn)
            font.setUnderline(true);
        m_label->setFont(font);
        return false;
    }
    default:
        return false;
    }
}
