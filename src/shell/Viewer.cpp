#include "Viewer.h"

#include <QFont>

#include "GanjineApplication.h"
#include "Navigator.h"
#include "ProgramContext.h"
#include "StartUp.h"

int runViewer(GanjineApplication &application, bool authoring)
{
    // The program font is named "Terafik", which few machines carry.
    QFont::insertSubstitutions(QStringLiteral("Terafik"),
                               {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Nazli")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});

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
    QMetaObject::invokeMethod(&application, [&startUp] { startUp.run(); }, Qt::QueuedConnection);
    const int result = application.exec();
    application.setFailureHandler({});
    return result;
}
