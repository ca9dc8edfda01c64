/*
 * Sends one click of an unknown key per character, each carrying that character as the event's
 * text.
 */
#include "support/TypedText.h"

#include <QString>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}
