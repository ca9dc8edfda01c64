/*
 * Builds the whole program inside a test. The constructor makes the library folder current and
 * points the context at the harness's navigator. It also answers every message box with true after
 * recording its text. createWindows then makes start-up on that context. The destructor undoes
 * these steps, dropping start-up before it restores the answerer and the directory.
 */
#include "support/ProgramHarness.h"

#include <QDir>
#include <QFont>
#include <QTest>

#include "shell/StartUp.h"
#include "support/WhileModal.h"
#include "widgets/Messages.h"
#include "widgets/PictureControl.h"

ProgramHarness::ProgramHarness(const QString &libraryFolder, const QString &executableFolder)
    : m_previousDirectory(QDir::currentPath())
{
    QDir::setCurrent(libraryFolder);
    context.navigator = &navigator;
    context.executablePath =
        (executableFolder.isEmpty() ? libraryFolder : executableFolder) + QStringLiteral("/ganjine");
    Messages::setAnswerer([this](const Messages::Shown &shown) {
        messages.append(shown.text);
        return true;
    });
    QFont::insertSubstitutions(QStringLiteral("Terafik"), {QStringLiteral("Noto Naskh Arabic")});
}

ProgramHarness::~ProgramHarness()
{
    m_startUp.reset();
    Messages::setAnswerer({});
    QDir::setCurrent(m_previousDirectory);
}

void ProgramHarness::createWindows()
{
    m_startUp = std::make_unique<StartUp>(context);
    m_startUp->createWindows();
}

void ProgramHarness::click(PictureControl *control)
{
    // The click lands at the centre, for example (50, 20) for a 100 x 40 control.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() / 2));
}

bool ProgramHarness::whileModal(ProgramWindow *window, const std::function<void()> &action,
                                const std::function<void()> &body)
{
    return ::whileModal(navigator, window, action, body);
}
