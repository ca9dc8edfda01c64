#pragma once

#include "widgets/ProgramWindow.h"

// The backdrop: a plain coloured window over the whole screen behind the program's
// windows. It installs the error handler and, when activated, opens the main menu.
class TzeroForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TzeroForm(ProgramContext &context);
    ~TzeroForm() override;

    void FormCreate() override;
    void FormActivate() override;
    // Reports a failure the program cannot go on from, then ends the program.
    void MyExceptionHandler(QObject *sender, const QString &failure);

protected:
    void closeEvent(QCloseEvent *event) override;
    // After the main menu was closed with the platform's close command, the backdrop is
    // left alone and already active; a click on it brings the menu back.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void openMainMenu();
};
