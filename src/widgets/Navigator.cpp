#include "widgets/Navigator.h"

#include <QEventLoop>

#include "widgets/ProgramWindow.h"

// How platform activations are told apart. The platform reports a window as active in
// three situations: it carries out an activation the program asked for (after a show, an
// opening or a modal showing's end), it picks a window itself because the program hid the
// active one, or the user picked a window. Its reports may come late on a busy machine, so
// they are judged by what the program did, never by the time since: a report that arrives
// while the program's own request is still outstanding is the platform catching up, a
// report after the program hid its active window without naming another is the platform's
// pick, and only a report about another window than the active one, with nothing
// outstanding, is the user's.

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
    makeActive(window);
}

void Navigator::makeActive(ProgramWindow *window)
{
    m_lastActive = window;
    // A window that already is the platform's active one is not reported again.
    m_requested = window->isActiveWindow() ? nullptr : window;
    window->activateWindow();
}

void Navigator::runActivation(ProgramWindow *window)
{
    m_lastActive = window;
    window->guarded([window] { window->FormActivate(); });
    emit activationRan(window);
}

void Navigator::forgetRequest(const ProgramWindow *hidden)
{
    if (m_requested == hidden)
        m_requested = nullptr;
}

void Navigator::show(ProgramWindow *window)
{
    const bool wasHidden = !window->isVisible();
    bringUp(window);
    if (wasHidden)
        runActivation(window);
}

void Navigator::hide(ProgramWindow *window)
{
    window->hide();
    forgetRequest(window);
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
        window->guarded([window] { window->FormClose(); });
        showing->loop->exit();
    } else {
        window->guarded([window] { window->FormClose(); });
        window->hide();
    }
    forgetRequest(window);
}

void Navigator::openModal(ProgramWindow *window)
{
    // Only a hidden window can be shown modally; asking for a visible one is the program's own
    // mistake, and a release build leaves everything as it is.
    Q_ASSERT_X(!window->isVisible(), "Navigator::openModal", "the window is already visible");
    if (window->isVisible() || m_ending)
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

    bringUp(window);
    runActivation(window);
    // The activation handler may already have closed the window or ended the program.
    if (!m_ending && window->isVisible())
        loop.exec();

    // The window that was active before gets the focus back without its activation
    // handler, unless another window was made active in the meantime.
    const bool nothingElseActivated = m_lastActive == window || m_lastActive.isNull();
    if (!m_ending && nothingElseActivated && showing.previous && showing.previous->isVisible()) {
        showing.previous->raise();
        makeActive(showing.previous);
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

bool Navigator::isUnderModalShowing(const ProgramWindow *window) const
{
    // Every window visible when a showing began is disabled until it ends; the windows
    // opened modally before the innermost one are under it as well.
    if (!window->isEnabled())
        return true;
    for (qsizetype i = 0; i + 1 < m_modal.size(); ++i) {
        if (m_modal.at(i)->window == window)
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
    if (m_ending || !window->isVisible() || !window->isEnabled())
        return;
    if (m_requested && m_requested->isVisible()) {
        if (window == m_requested)
            m_requested = nullptr;
        return;
    }
    m_requested = nullptr;
    if (window == m_lastActive)
        return;
    if (!m_lastActive || !m_lastActive->isVisible()) {
        m_lastActive = window;
        return;
    }
    runActivation(window);
}

void Navigator::platformClose(ProgramWindow *window)
{
    // A window under a modal showing is disabled and takes no commands, as the platform's
    // own modal windows behave: closing it would end its showing out of order or take the
    // connection away from the window above.
    if (m_ending || !window->isVisible() || isUnderModalShowing(window))
        return;
    close(window);
}
