#pragma once

#include <functional>

#include "widgets/ProgramWindow.h"

class QLineEdit;

// What the dialogs that ask for one title share (the tree editor's add and rename, the skin
// designer's save as): a title typed into `Edit1`, taken with the OK button or Enter and dropped
// with the cancel button or Escape. The dialogs are framed and not skinned. Whoever opens the
// dialog hands it what OK does; the dialog closes when that took the title, and stays open with
// the title as typed when it did not (a change the library refused).
class TitleDialog : public ProgramWindow
{
    Q_OBJECT
public:
    using Accept = std::function<bool(const QString &title)>;

    // Which of the two buttons takes the title: BitBtn1 in the tree editor's dialogs, BitBtn2
    // in the save-as dialog.
    enum class OkButton { BitBtn1, BitBtn2 };

    TitleDialog(ProgramContext &context, const WindowLayout &layout, OkButton okButton = OkButton::BitBtn1);

    void setAccept(Accept accept) { m_accept = std::move(accept); }
    QLineEdit *titleEdit() const { return m_edit; }

    void BitBtn1Click();
    void BitBtn2Click();
    void acceptTitle();
    void dropTitle();
    bool FormKeyDown(QKeyEvent *event) override;

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;
    // The program font, the text given in Edit1 and the focus there; centred on the screen.
    void startEditing(const QString &text);

private:
    QString cancelButtonName() const;

    QLineEdit *m_edit = nullptr;
    Accept m_accept;
    OkButton m_okButton;
};
