#include "shell/Viewer.h"

#include <cstdio>

#include <unistd.h>

#include <QFont>

#include "imageview/ImageViewCursors.h"
#include "shell/GanjineApplication.h"
#include "shell/StartUp.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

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

} // namespace

int runViewer(int &argc, char **argv, bool authoring)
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
    return runViewerOn(application, authoring);
}

int runViewerOn(GanjineApplication &application, bool authoring)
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
        &application, [&startUp] { startUp.run(); }, Qt::QueuedConnection);
    const int result = application.exec();
    application.setFailureHandler({});
    return result;
}
