/*
 * Builds a framed title dialog from its layout and gives its labels and buttons the layout's text.
 * Both buttons and the Enter and Escape keys lead to acceptTitle or dropTitle, depending on which
 * button was named OK. acceptTitle closes through the Navigator only when the Accept callback, if
 * one is set, returns true. dropTitle always closes. startEditing loads the edit's text, the
 * program font and the focus, and centres the dialog.
 */
#include "widgets/TitleDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

TitleDialog::TitleDialog(ProgramContext &context, const WindowLayout &layout, OkButton okButton)
    : ProgramWindow(context, layout, false),
      m_okButton(okButton)
{
    // build() must come first, because the loop and the control<> lookups below find nothing until
    // the controls exist.
    build();
    for (const ControlEntry &entry : layout.controls) {
        if (auto *label = control<QLabel>(entry.name)) {
            label->setContentsMargins(0, 0, 0, 0);
            label->setText(entry.label);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (auto *button = control<QPushButton>(entry.name)) {
            button->setText(entry.label);
        }
    }
    // acceptTitle and startEditing use m_edit without a null check, so the layout needs an Edit1
    // line edit.
    m_edit = control<QLineEdit>(QStringLiteral("Edit1"));
    onSignal(control<QPushButton>(QStringLiteral("BitBtn1")), &QPushButton::clicked, &TitleDialog::BitBtn1Click);
    onSignal(control<QPushButton>(QStringLiteral("BitBtn2")), &QPushButton::clicked, &TitleDialog::BitBtn2Click);
    // A plain window has no default or cancel button of Qt's: Enter and Escape are caught here.
    setKeyPreview(true);
}

QWidget *TitleDialog::createControl(const ControlEntry &entry, QWidget *parent)
{
    // Only these two kinds are made here; returning nullptr means this dialog makes no other kind
    // itself.
    if (entry.kind == u"TEdit") {
        auto *edit = new QLineEdit(parent);
        edit->setLayoutDirection(Qt::RightToLeft);
        return edit;
    }
    if (entry.kind == u"TBitBtn")
        return new QPushButton(parent);
    return nullptr;
}

void TitleDialog::startEditing(const QString &text)
{
    copyProgramFont();
    // Moves the dialog's own centre onto the centre of the available area; with no primary screen
    // the position stays as it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_edit->setText(text);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TitleDialog::BitBtn1Click()
{
    // With OkButton::BitBtn1, BitBtn1 accepts and BitBtn2 drops; BitBtn2Click is the mirror image.
    m_okButton == OkButton::BitBtn1 ? acceptTitle() : dropTitle();
}

void TitleDialog::BitBtn2Click()
{
    m_okButton == OkButton::BitBtn2 ? acceptTitle() : dropTitle();
}

void TitleDialog::acceptTitle()
{
    // The title as typed, blanks and quotes included.
    if (m_accept && !m_accept(m_edit->text()))
        return;
    // A refused title leaves the dialog open with the text as typed; with no Accept set, OK just
    // closes.
    context().navigator->close(this);
}

void TitleDialog::dropTitle()
{
    context().navigator->close(this);
}

QString TitleDialog::cancelButtonName() const
{
    return m_okButton == OkButton::BitBtn1 ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1");
}

bool TitleDialog::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dropTitle();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is the OK button's, unless the cancel button has the focus.
        if (focusWidget() == component(cancelButtonName()))
            dropTitle();
        else
            acceptTitle();
        return true;
    default:
        return false;
    }
}
