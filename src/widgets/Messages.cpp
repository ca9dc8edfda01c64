/*
 * All message boxes are built in present: it either hands the kind and text to a test answerer or
 * shows a right-to-left modal box whose icon and buttons follow the kind. The public functions
 * differ only in the kind they pass; the two question functions turn Yes into true.
 */
#include "widgets/Messages.h"

#include <QApplication>

namespace Messages {

namespace {

Answerer &answerer()
{
    // A function-local static, made on first use and empty until setAnswerer is called.
    static Answerer instance;
    return instance;
}

QMessageBox::StandardButton present(QWidget *parent, Kind kind, const QString &text)
{
    if (answerer())
        return answerer()({kind, text}) ? QMessageBox::Yes : QMessageBox::No;
    QMessageBox box(parent);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Messages quote file names and a library's texts: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (kind) {
    case Kind::Warning:
    case Kind::WarningQuestion:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    const bool asks = kind == Kind::Question || kind == Kind::WarningQuestion;
    // Warnings, errors and information offer only Ok.
    box.setStandardButtons(asks ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    // exec returns the standard button that closed the box.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void warning(QWidget *parent, const QString &text)
{
    present(parent, Kind::Warning, text);
}
void error(QWidget *parent, const QString &text)
{
    present(parent, Kind::Error, text);
}
void information(QWidget *parent, const QString &text)
{
    present(parent, Kind::Information, text);
}

bool question(QWidget *parent, const QString &text)
{
    return present(parent, Kind::Question, text) == QMessageBox::Yes;
}

bool warningQuestion(QWidget *parent, const QString &text)
{
    return present(parent, Kind::WarningQuestion, text) == QMessageBox::Yes;
}

void setAnswerer(Answerer a)
{
    // An empty function removes the answerer, and boxes are shown again.
    answerer() = std::move(a);
}

} // namespace Messages
