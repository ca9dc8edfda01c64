#pragma once

#include <functional>

#include "widgets/ProgramWindow.h"

class QLineEdit;

// What the add and rename dialogs share: a title typed into `Edit1`, taken with `BitBtn1` or
// Enter and dropped with `BitBtn2` or Escape. The dialogs are framed and not skinned. The tree
// editor hands the dialog what OK does before opening it; the dialog closes when that took the
// title, and stays open with the title as typed when it did not (a change the library refused).
class TitleDialog : public ProgramWindow
{
    Q_OBJECT
public:
    using Accept = std::function<bool(const QString &title)>;

    TitleDialog(ProgramContext &context, const WindowLayout &layout);

    void setAccept(Accept accept) { m_accept = std::move(accept); }
    QLineEdit *titleEdit() const { return m_edit; }

    void BitBtn1Click();
    void BitBtn2Click();
    bool FormKeyDown(QKeyEvent *event) override;

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;
    // The program font, the text given in Edit1 and the focus there; centred on the screen.
    void startEditing(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
    Accept m_accept;
};
