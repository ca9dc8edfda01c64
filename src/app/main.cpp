#include "CommandLine.h"
#include "GanjineApplication.h"
#include "StyleSheetScheme.h"

int main(int argc, char **argv)
{
    // The subcommands print text and never show a window, so they run without a display.
    if (CommandLine::isSubcommand(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StyleSheetScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GanjineApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("ganjine"));
    application.setApplicationDisplayName(QStringLiteral("بسم الله الرحمن الرحيم"));
    return CommandLine::run(application);
}
