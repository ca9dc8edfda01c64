#pragma once

class QString;
class QWidget;

// Types text as a keyboard in Persian layout does: one key a letter, each carrying its letter.
// (QTest::keyClicks knows only ASCII keys.)
void typeText(QWidget *widget, const QString &text);
