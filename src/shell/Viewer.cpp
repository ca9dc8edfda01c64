#include "shell/Viewer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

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

// The preparer who works on one window: it is opened once the main menu is up, and becomes the
// designer's surface after its own activation ran, so the controls it shows then are editable.
void startDesignerOn(ProgramContext &context, const QString &windowName)
{
    ProgramWindow *target = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ProgramWindow *>(widget);
        if (window && window->windowName() == windowName)
            target = window;
    }
    if (!target)
        return;
    Navigator *navigator = context.navigator;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        navigator, &Navigator::activationRan, navigator, [&context, navigator, target, connection](ProgramWindow *ran) {
            if (ran == context.windows.mainForm && ran != target && !target->isVisible()) {
                QMetaObject::invokeMethod(
                    navigator, [navigator, target] { navigator->show(target); }, Qt::QueuedConnection);
                return;
            }
            if (ran != target)
                return;
            QObject::disconnect(*connection);
            target->guarded([&context, target] { context.windows.themeUnitForm->start(target); });
        });
}

// While the application connects to its display, Qt's own complaints about a display it cannot
// reach (several warnings, then a fatal message and an abort) become one line and exit code 1,
// as a missing DISPLAY is said.
class DisplayConnection
{
public:
    DisplayConnection() { s_previous = qInstallMessageHandler(&DisplayConnection::handle); }
    ~DisplayConnection() { qInstallMessageHandler(s_previous); }
    DisplayConnection(const DisplayConnection &) = delete;
    DisplayConnection &operator=(const DisplayConnection &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool platform = context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
        if (type == QtFatalMsg) {
            const QByteArray display = qgetenv("DISPLAY");
            const QByteArray line = "ganjine: no display: the viewer cannot connect to the display "
                + (display.isEmpty() ? QByteArray("(DISPLAY is not set)") : "'" + display + "'") + " ("
                + (s_firstComplaint.isEmpty() ? message.section(u'\n', 0, 0) : s_firstComplaint).toLocal8Bit() + ")\n";
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
            ::_exit(1);
        }
        if (platform) {
            // Held back (Qt says even a failed plugin load as information): the first warning
            // is said within the one line, should the connection fail.
            if (s_firstComplaint.isEmpty() && type != QtDebugMsg && type != QtInfoMsg)
                s_firstComplaint = message.section(u'\n', 0, 0);
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QString s_firstComplaint;
};

} // namespace

int runViewer(int &argc, char **argv, bool authoring, const QString &designWindow)
{
    allowWebViewAsRoot();
    // The web engine, loaded when the first page is shown, shares OpenGL contexts with the
    // windows; that can only be asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::optional<DisplayConnection> connecting(std::in_place);
    GanjineApplication application(argc, argv);
    connecting.reset();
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
    if (!designWindow.isEmpty())
        startDesignerOn(context, designWindow);
    QMetaObject::invokeMethod(
        &application, [&startUp] { startUp.run(); }, Qt::QueuedConnection);
    const int result = application.exec();
    application.setFailureHandler({});
    return result;
}
