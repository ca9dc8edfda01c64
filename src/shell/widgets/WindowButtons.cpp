/*
 * Lays out the four corner controls of a window and carries out their commands. Minimize collapses
 * the backdrop and minimizes every other visible top-level window; maximize toggles the backdrop
 * between full screen and collapsed; home closes a window and shows the main one; exit ends the
 * program through the navigator. The only state is the navigator and the two windows given at
 * construction.
 */
#include "WindowButtons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "Navigator.h"
#include "ProgramWindow.h"

QList<ControlSpec> WindowButtons::layout(bool mainWindow)
{
    // The main window swaps the two slots: exit moves to 736, next to maximize at 756, and the
    // hidden home control takes 716; other windows have home at 736 and exit at 716.
    const int homeLeft = mainWindow ? 716 : 736;
    const int exitLeft = mainWindow ? 736 : 716;
    ControlSpec home = ControlSpec::picture(QStringLiteral("home_icon"), QRect(homeLeft, 5, 18, 18),
                                            ControlRole::Home).withHint(QStringLiteral("صفحه اصلی"));
    if (mainWindow)
        home.hidden();
    return {
        ControlSpec::picture(QStringLiteral("minimize_icon"), QRect(776, 5, 18, 18), ControlRole::Minimize)
            .withHint(QStringLiteral("کوچک کردن")),
        ControlSpec::picture(QStringLiteral("maximize_icon"), QRect(756, 5, 18, 18), ControlRole::Maximize)
            .withHint(QStringLiteral("پس‌زمینه")),
        home,
        ControlSpec::picture(QStringLiteral("exit_icon"), QRect(exitLeft, 5, 18, 18), ControlRole::Exit)
            .withHint(QStringLiteral("خروج از برنامه")),
    };
}

WindowButtons::WindowButtons(Navigator &navigator, ProgramWindow *backdrop, ProgramWindow *mainWindow)
    : m_navigator(navigator), m_backdrop(backdrop), m_mainWindow(mainWindow)
{
}

void WindowButtons::collapseBackdrop()
{
    // Keeps the left edge and shrinks the backdrop to zero size at CollapsedTop; maximize takes
    // any top other than 0 as this collapsed state.
    m_backdrop->setBounds(QRect(m_backdrop->bounds().left(), CollapsedTop, 0, 0));
}

void WindowButtons::minimize()
{
    collapseBackdrop();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != m_backdrop)
            window->showMinimized();
    }
}

void WindowButtons::maximize()
{
    // A top other than 0 means collapsed, so the backdrop is restored to the full primary screen,
    // or 800 by 600 without one.
    if (m_backdrop->bounds().top() != 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(800, 600);
        m_backdrop->setBounds(QRect(m_backdrop->bounds().left(), 0, size.width(), size.height()));
        m_backdrop->show();
    } else {
        collapseBackdrop();
    }
}

void WindowButtons::home(ProgramWindow *window)
{
    m_navigator.close(window);
    m_navigator.show(m_mainWindow);
}

void WindowButtons::exit()
{
    m_navigator.endProgram();
}
