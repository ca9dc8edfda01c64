#include "Viewer.h"

#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include "GanjineApplication.h"
#include "ImageViewCursors.h"
#include "Navigator.h"
#include "ProgramContext.h"
#include "StartUp.h"
#include "StyleSheetScheme.h"

namespace {

QString styleSheetPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/iframe.css");
}

} // namespace

int runViewer(int &argc, char **argv, bool authoring)
{
    StyleSheetScheme::registerScheme();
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

    Navigator navigator;
    ProgramContext context;
    context.navigator = &navigator;
    context.executablePath = QCoreApplication::applicationFilePath();
    context.styleSheetPath = styleSheetPath();
    context.authoring = authoring;

    StyleSheetScheme styleSheet(context.styleSheetPath);
    styleSheet.install(QWebEngineProfile::defaultProfile());

    StartUp startUp(context);
    startUp.createWindows();
    if (navigator.isEnding())
        return 1;
    // The navigator ends the modal showings; leaving the application's loop is the viewer's part.
    QObject::connect(&navigator, &Navigator::programEnded, &application, &QCoreApplication::exit);
    QMetaObject::invokeMethod(&application, [&startUp] { startUp.run(); }, Qt::QueuedConnection);
    const int result = application.exec();
    application.setFailureHandler({});
    return result;
}
