#pragma once

class Navigator;
class ProgramWindow;

// The four buttons at the top right of every full-size window. Minimise and maximise act
// on the backdrop behind the program's windows; the windows themselves never change size.
class WindowButtons
{
public:
    static constexpr int CollapsedTop = -5000;

    WindowButtons(Navigator &navigator, ProgramWindow *backdrop, ProgramWindow *mainWindow);

    void minimize();
    void maximize();
    void home(ProgramWindow *window);
    void exit();

private:
    void collapseBackdrop();

    Navigator &m_navigator;
    ProgramWindow *m_backdrop;
    ProgramWindow *m_mainWindow;
};
