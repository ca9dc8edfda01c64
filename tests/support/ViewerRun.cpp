/*
 * Runs the viewer inside the test's own application, with a polling timer acting for the test.
 * Every 20 ms the timer looks for the visible main menu among the top-level windows. Once it finds
 * it, it stops and hands the menu to act. Message boxes are recorded and answered. The directory
 * and the answerer are restored after the viewer returns.
 */
#include "support/ViewerRun.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "shell/GanjineApplication.h"
#include "shell/Viewer.h"
#include "widgets/Messages.h"
#include "widgets/ProgramWindow.h"

ViewerRun runViewerInTest(const QString &folder, const std::function<void(ProgramWindow *mainMenu)> &act)
{
    ViewerRun run;
    auto *application = qobject_cast<GanjineApplication *>(QCoreApplication::instance());
    // Without a GanjineApplication, the run comes back untouched, with exitCode -1 and menuShown
    // false.
    if (!application)
        return run;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    Messages::setAnswerer([&run](const Messages::Shown &shown) {
        run.messages.append(shown.text);
        return true;
    });
    // The viewer makes its windows itself; the main menu is found among them once shown.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<ProgramWindow *>(window);
            if (menu && menu->objectName() == u"mainForm" && menu->isVisible()) {
                look.stop();
                run.menuShown = true;
                act(menu);
                return;
            }
        }
    });
    look.start(20);
    run.exitCode = runViewerOn(*application, false);
    Messages::setAnswerer({});
    QDir::setCurrent(before);
    return run;
}
