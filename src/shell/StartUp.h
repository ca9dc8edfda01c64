#pragma once

#include <memory>
#include <vector>

class ProgramWindow;
class QWidget;
class TcolorForm;
class WindowButtons;
struct ProgramContext;

// Makes the program's sixteen windows once, in their fixed order: the backdrop first, so
// its error handler covers every later creation; the main window second, so the library
// connection and the list colour exist before any later window reads them.
class StartUp
{
public:
    explicit StartUp(ProgramContext &context);
    ~StartUp();

    void createWindows();
    // Shows the backdrop; its activation opens the main menu for the rest of the run.
    void run();

    // Window names in creation order, as made.
    const std::vector<QWidget *> &windows() const { return m_order; }

    // Runs a window's creation handler. Whatever it throws goes to the error handler the
    // backdrop installed, as a failure in any other handler does; start-up then goes on
    // with the next window, and the program ends once the main menu is reached.
    static void runCreationHandler(ProgramWindow &window);

    // The skin designer's colour window, made at its first use rather than at start-up.
    TcolorForm *colorWindow();

private:
    template <class Window> Window *create();

    ProgramContext &m_context;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    std::vector<QWidget *> m_order;
    std::unique_ptr<WindowButtons> m_windowButtons;
    std::unique_ptr<TcolorForm> m_colorWindow;
};
