/*
 * Builds a framed title dialog from a layout and gives its labels and push buttons the layout's
 * captions. It wires OK and Cancel both to their buttons and to the Enter and Escape keys.
 * Subclasses call startEditing from their FormActivate with the starting text. OK calls the accept
 * function set by the caller and closes through the navigator only when that returns true or none
 * is set.
 */
#include "authoring/TitleDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"

TitleDialog::TitleDialog(ProgramContext &context, const WindowLayout &layout)
    : ProgramWindow(context, layout, false)
{
    build();
    // Labels and push buttons take their text from the entry's label field; an entry of any other
    // type is left as it was built.
    for (const ControlEntry &entry : layout.controls) {
        if (auto *label = control<QLabel>(entry.name)) {
            label->setContentsMargins(0, 0, 0, 0);
            label->setText(entry.label);
        } else if (auto *button = control<QPushButton>(entry.name)) {
            button->setText(entry.label);
        }
    }
    m_edit = control<QLineEdit>(QStringLiteral("Edit1"));
    onSignal(control<QPushButton>(QStringLiteral("BitBtn1")), &QPushButton::clicked, &TitleDialog::BitBtn1Click);
    onSignal(control<QPushButton>(QStringLiteral("BitBtn2")), &QPushButton::clicked, &TitleDialog::BitBtn2Click);
    // A plain window has no default or cancel button of Qt's: Enter and Escape are caught here.
    setKeyPreview(true);
}

QWidget *TitleDialog::createControl(const ControlEntry &entry, QWidget *parent)
{
    // Only the line edit and the bit buttons are made here; other kinds get nullptr.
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
    // Centres the window on the primary screen's available area. For a 400×100 window on a
    // 1920×1040 area at the origin, the centres (959,519) and (199,49) put its top-left at
    // (760,470). With no primary screen, the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_edit->setText(text);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TitleDialog::BitBtn1Click()
{
    // The title as typed, blanks and quotes included.
    if (m_accept && !m_accept(m_edit->text()))
        return;
    // Reached when no accept function is set, or when it took the title.
    context().navigator->close(this);
}

void TitleDialog::BitBtn2Click()
{
    context().navigator->close(this);
}

bool TitleDialog::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        BitBtn2Click();
        return true;
    // Both Return and the keypad's Enter are treated as Enter.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is the OK button's, unless the cancel button has the focus.
        if (focusWidget() == component(QStringLiteral("BitBtn2")))
            BitBtn2Click();
        else
            BitBtn1Click();
        return true;
    default:
        return false;
    }
}
