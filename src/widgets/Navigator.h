#pragma once

#include <QElapsedTimer>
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
    void runActivation(ProgramWindow *window);
    ModalShowing *modalShowing(const ProgramWindow *window);
    void settle();

    QList<ProgramWindow *> m_windows;
    QList<ModalShowing *> m_modal;
    QPointer<ProgramWindow> m_lastActive;
    QElapsedTimer m_sinceOwnChange;
    bool m_ending = false;
};
