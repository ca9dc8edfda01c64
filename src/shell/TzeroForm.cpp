/*
 * A backdrop window that covers the whole primary screen beneath the program's other windows.
 * FormCreate puts a failure handler, which captures this window, into the shared context and into
 * the application, and the destructor clears both again. Activation or a left click opens the main
 * menu as a modal showing when it is hidden. A close request never closes the backdrop; it is
 * refused and handed to the navigator as the end of the program.
 */
#include "shell/TzeroForm.h"

#include "skin/WindowLayouts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "shell/FailureMessage.h"
#include "shell/GanjineApplication.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

TzeroForm::TzeroForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::zeroForm(), true)
{
    // Stays behind the program's windows even when the user clicks it.
    setWindowFlag(Qt::WindowStaysOnBottomHint);
    build();
}

TzeroForm::~TzeroForm()
{
    // The handler it installed reaches this window; nothing may call it once it is gone.
    context().failureHandler = {};
    // qobject_cast gives null when the running application is not a GanjineApplication; then only
    // the context's handler is cleared.
    if (auto *application = qobject_cast<GanjineApplication *>(QCoreApplication::instance()))
        application->setFailureHandler({});
}

void TzeroForm::FormCreate()
{
    // The windows' handlers report to it, and so does the application's last net.
    context().failureHandler = [this](const QString &failure) { MyExceptionHandler(this, failure); };
    if (auto *application = qobject_cast<GanjineApplication *>(QCoreApplication::instance()))
        application->setFailureHandler(context().failureHandler);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(83, 80, 67));
    setPalette(colors);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the backdrop falls back to 800 by 600 pixels at the origin.
    const QSize size = screen ? screen->size() : QSize(800, 600);
    setBounds(QRect(QPoint(0, 0), size));
}

void TzeroForm::FormActivate()
{
    openMainMenu();
}

void TzeroForm::openMainMenu()
{
    ProgramWindow *mainForm = context().windows.mainForm;
    // Only a main menu that exists and is hidden is opened, so a click while it shows does not
    // open it a second time.
    if (mainForm && !mainForm->isVisible())
        context().navigator->openModal(mainForm);
}

void TzeroForm::mousePressEvent(QMouseEvent *event)
{
    // The base class sees every press first; only a left button then reopens the menu.
    ProgramWindow::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        guarded([this] { openMainMenu(); });
}

void TzeroForm::MyExceptionHandler(QObject *, const QString &failure)
{
    // Once the program is ending, further failures are dropped, so a cascade of errors shows one
    // message and asks for the end only once.
    if (context().navigator->isEnding())
        return;
    Messages::error(nullptr, composeFailureMessage(failure));
    context().navigator->endProgram(1);
}

void TzeroForm::closeEvent(QCloseEvent *event)
{
    // The backdrop itself is never closed by the platform; the navigator ends the program instead.
    event->ignore();
    guarded([this] { context().navigator->endProgram(); });
}
