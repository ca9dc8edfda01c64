#include "shell/Viewer.h"

#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QFont>

#include "designer/TthemeUnitForm.h"
#include "imageview/ImageViewCursors.h"
#include "shell/GanjineApplication.h"
#include "shell/StartUp.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"

namespace {

// The web view's engine refuses to run its sandbox for root and ends the whole program at
// start. Started as root (a kiosk, a live disc), the program runs without that sandbox, and
// says so.
void allowWebViewAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("ganjine: started as root, so the web view runs without its sandbox "
               "(QTWEBENGINE_DISABLE_SANDBOX=1)\n",
               stderr);
}

// The preparer who works on one window: it is opened and made the designer's surface.
void startDesignerOn(ProgramContext &context, const QString &windowName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ProgramWindow *>(widget);
        if (!window || window->windowName() != windowName)
            continue;
        if (!window->isVisible())
            context.navigator->show(window);
        window->guarded([&context, window] { context.windows.themeUnitForm->start(window); });
        return;
    }
}

} // namespace

int runViewer(int &argc, char **argv, bool authoring, const QString &designWindow)
{
    allowWebViewAsRoot();
    // The web engine, loaded when the first page is shown, shares OpenGL contexts with the
    // windows; that can only be asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GanjineApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("ganjine"));
    application.setApplicationDisplayName(QStringLiteral("بسم الله الرحمن الرحيم"));

    // The program font is named "Terafik", which few machines carry.
    QFont::insertSubstitutions(QStringLiteral("Terafik"),
                               {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Nazli")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});

    ImageViewCursors::registerCursors();
    return runViewerOn(application, authoring, designWindow);
}

int runViewerOn(GanjineApplication &application, bool authoring, const QString &designWindow)
{
    Navigator navigator;
    ProgramContext context;
    context.navigator = &navigator;
    context.executablePath = QCoreApplication::applicationFilePath();
    context.authoring = authoring;

    StartUp startUp(context);
    startUp.createWindows();
    if (navigator.isEnding())
        return 1;
    // The navigator ends the modal showings; leaving the application's loop is the viewer's part.
    QObject::connect(&navigator, &Navigator::programEnded, &application, &QCoreApplication::exit);
    QMetaObject::invokeMethod(
        &application,
        [&startUp, &context, designWindow] {
            startUp.run();
            if (!designWindow.isEmpty())
                startDesignerOn(context, designWindow);
        },
        Qt::QueuedConnection);
    const int result = application.exec();
    application.setFailureHandler({});
    return result;
}
