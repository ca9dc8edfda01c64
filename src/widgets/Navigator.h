#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ProgramWindow;
class QEventLoop;

// Brings windows up and takes them away, and decides when a window's activation handler
// runs: when it is opened modally, shown while hidden, reopened, or picked by the user;
// never when a modal window it opened closes, nor when the program comes back from another
// program.
class Navigator : public QObject
{
    Q_OBJECT
public:
    explicit Navigator(QObject *parent = nullptr);

    void addWindow(ProgramWindow *window);

    void show(ProgramWindow *window);
    void hide(ProgramWindow *window);
    void close(ProgramWindow *window);
    void reopen(ProgramWindow *window);
    // Waits until the window is closed. A visible window cannot be opened modally.
    void openModal(ProgramWindow *window);

    bool isModal(const ProgramWindow *window) const;
    int modalDepth() const { return int(m_modal.size()); }

    // Ends every modal showing, innermost first, without close handlers, then asks the
    // program to exit through programEnded.
    void endProgram(int exitCode = 0);
    bool isEnding() const { return m_ending; }

    // A window of the program became the active window on the platform's side.
    void platformActivated(ProgramWindow *window);
    // The platform's close command (Alt+F4, the title bar, the task bar) reached a window.
    // It closes the window the program's way, unless a modal showing lies over the window.
    void platformClose(ProgramWindow *window);
    // True while another window is open modally over this one.
    bool isUnderModalShowing(const ProgramWindow *window) const;

signals:
    void activationRan(ProgramWindow *window);
    // The program's last step; whoever runs the application's event loop leaves it.
    void programEnded(int exitCode);

private:
    struct ModalShowing
    {
        ProgramWindow *window;
        QEventLoop *loop;
        QList<QPointer<ProgramWindow>> disabled;
        QPointer<ProgramWindow> previous;
    };

    void bringUp(ProgramWindow *window);
    void makeActive(ProgramWindow *window);
    void runActivation(ProgramWindow *window);
    void forgetRequest(const ProgramWindow *hidden);
    ModalShowing *modalShowing(const ProgramWindow *window);

    QList<ProgramWindow *> m_windows;
    QList<ModalShowing *> m_modal;
    // The window the program made active last, by showing, opening or handing the focus
    // back, or the one the user picked.
    QPointer<ProgramWindow> m_lastActive;
    // The window the program asked the platform to activate, until the platform reports it.
    QPointer<ProgramWindow> m_requested;
    bool m_ending = false;
};
