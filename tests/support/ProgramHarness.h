#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

class PictureControl;
class StartUp;

// The whole program made inside a test, as start-up makes it: the current directory is the
// library folder, and the skin, media files and blank page are looked for in the executable
// folder given (the library folder when none is given). Message boxes are answered by the
// test: every box shown is recorded in `messages`.
class ProgramHarness
{
public:
    explicit ProgramHarness(const QString &libraryFolder, const QString &executableFolder = {});
    ~ProgramHarness();

    ProgramContext context;
    Navigator navigator;
    QStringList messages;

    void createWindows();
    const ProgramWindows &windows() const { return context.windows; }
    template <class Window> Window *window(ProgramWindow *ProgramWindows::*member) const
    {
        return static_cast<Window *>(context.windows.*member);
    }

    StartUp &startUp() const { return *m_startUp; }

    // A left click as a person makes it: press and release over the control.
    static void click(PictureControl *control);
    // Runs action, which should open window modally, and body inside that showing (see
    // WhileModal.h).
    bool whileModal(ProgramWindow *window, const std::function<void()> &action, const std::function<void()> &body = {});

private:
    QString m_previousDirectory;
    std::unique_ptr<StartUp> m_startUp;
};
