#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can see and answer them.
namespace Messages {

enum class Kind { Warning, Error, Question, Information, WarningQuestion };

struct Shown
{
    Kind kind;
    QString text;
};

void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
// Yes or No.
bool question(QWidget *parent, const QString &text);
// Yes or No under the warning icon: a question whose Yes cannot be undone.
bool warningQuestion(QWidget *parent, const QString &text);

// Tests: when set, boxes are not shown; the answerer sees each one and answers questions.
using Answerer = std::function<bool(const Shown &)>;
void setAnswerer(Answerer answerer);

} // namespace Messages
