/*
 * Minimise and maximise move the backdrop window, not the program's windows. Collapsing keeps the
 * backdrop's left edge, puts its top at −5000 and gives it zero size. Maximise toggles between
 * that and the primary screen's full size at top 0.
 */
#include "widgets/WindowButtons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "widgets/Navigator.h"
#include "widgets/ProgramWindow.h"

WindowButtons::WindowButtons(Navigator &navigator, ProgramWindow *backdrop, ProgramWindow *mainWindow)
    : m_navigator(navigator),
      m_backdrop(backdrop),
      m_mainWindow(mainWindow)
{
}

void WindowButtons::collapseBackdrop()
{
    m_backdrop->setBounds(QRect(m_backdrop->bounds().left(), CollapsedTop, 0, 0));
}

void WindowButtons::minimize()
{
    collapseBackdrop();
    // Every other visible top-level window is minimised; the backdrop is only collapsed.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != m_backdrop)
            window->showMinimized();
    }
}

void WindowButtons::maximize()
{
    if (m_backdrop->bounds().top() != 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // With no primary screen the backdrop is spread to 800×600.
        const QSize size = screen ? screen->size() : QSize(800, 600);
        m_backdrop->setBounds(QRect(m_backdrop->bounds().left(), 0, size.width(), size.height()));
        m_backdrop->show();
    } else {
        collapseBackdrop();
    }
}

void WindowButtons::home(ProgramWindow *window)
{
    // The given window is closed before the main window is shown.
    m_navigator.close(window);
    m_navigator.show(m_mainWindow);
}

void WindowButtons::exit()
{
    m_navigator.endProgram();
}
