#include "Navigator.h"

#include <QEventLoop>

#include "LibraryError.h"
#include "ProgramWindow.h"

namespace {
// After the program hides or shows a window the platform activates a window on its own,
// and does so later, when the program may already have moved on to another window; that
// is not the user picking a window.
constexpr qint64 kSettleMs = 400;
} // namespace

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

void Navigator::addWindow(ProgramWindow *window)
{
    m_windows.append(window);
}

void Navigator::bringUp(ProgramWindow *window)
{
    window->placeOnFirstShow();
    window->show();
    window->raise();
    window->activateWindow();
    settle();
}

void Navigator::runActivation(ProgramWindow *window)
{
    m_lastActive = window;
    window->FormActivate();
    emit activationRan(window);
}

void Navigator::show(ProgramWindow *window)
{
    const bool wasHidden = !window->isVisible();
    m_lastActive = window;
    bringUp(window);
    if (wasHidden)
        runActivation(window);
}

void Navigator::hide(ProgramWindow *window)
{
    window->hide();
    settle();
}

void Navigator::reopen(ProgramWindow *window)
{
    hide(window);
    show(window);
}

void Navigator::close(ProgramWindow *window)
{
    if (ModalShowing *showing = modalShowing(window)) {
        window->hide();
        window->FormClose();
        showing->loop->exit();
    } else {
        window->FormClose();
        window->hide();
    }
    settle();
}

void Navigator::openModal(ProgramWindow *window)
{
    if (window->isVisible())
        throw LibraryError(QStringLiteral("Cannot make a visible window modal"));
    if (m_ending)
        return;

    QEventLoop loop;
    ModalShowing showing{window, &loop, {}, m_lastActive};
    for (ProgramWindow *other : std::as_const(m_windows)) {
        if (other != window && other->isVisible() && other->isEnabled()) {
            other->setEnabled(false);
            showing.disabled.append(other);
        }
    }
    m_modal.append(&showing);
    struct Restore
    {
        Navigator *navigator;
        ModalShowing *showing;
        ~Restore()
        {
            navigator->m_modal.removeOne(showing);
            for (const QPointer<ProgramWindow> &other : std::as_const(showing->disabled)) {
                if (other)
                    other->setEnabled(true);
            }
            if (navigator->m_ending)
                showing->window->hide();
        }
    } restore{this, &showing};

    m_lastActive = window;
    bringUp(window);
    runActivation(window);
    // The activation handler may already have closed the window or ended the program.
    if (!m_ending && window->isVisible())
        loop.exec();

    // The window that was active before gets the focus back without its activation
    // handler, unless another window was made active in the meantime.
    const bool nothingElseActivated = m_lastActive == window || m_lastActive.isNull();
    if (!m_ending && nothingElseActivated && showing.previous && showing.previous->isVisible()) {
        m_lastActive = showing.previous;
        showing.previous->raise();
        showing.previous->activateWindow();
    }
}

bool Navigator::isModal(const ProgramWindow *window) const
{
    for (const ModalShowing *showing : m_modal) {
        if (showing->window == window)
            return true;
    }
    return false;
}

Navigator::ModalShowing *Navigator::modalShowing(const ProgramWindow *window)
{
    for (ModalShowing *showing : std::as_const(m_modal)) {
        if (showing->window == window)
            return showing;
    }
    return nullptr;
}

void Navigator::endProgram(int exitCode)
{
    m_ending = true;
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it)
        (*it)->loop->exit();
    emit programEnded(exitCode);
}

void Navigator::platformActivated(ProgramWindow *window)
{
    if (m_ending || window == m_lastActive || !window->isEnabled() || !window->isVisible())
        return;
    if (m_sinceOwnChange.isValid() && m_sinceOwnChange.elapsed() < kSettleMs) {
        m_lastActive = window;
        return;
    }
    runActivation(window);
}

void Navigator::settle()
{
    m_sinceOwnChange.start();
}
