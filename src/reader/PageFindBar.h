#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

// The reader's find bar, laid over the top of the page: the phrase typed right to left and
// where the current hit stands ("۲ از ۵"), or that nothing was found. The reader takes its
// keys (Enter, F3, Shift+F3, Esc) and runs the find.
class PageFindBar : public QFrame
{
    Q_OBJECT
public:
    explicit PageFindBar(QWidget *parent = nullptr);

    QLineEdit *phraseEdit() const { return m_phrase; }
    QLabel *countLabel() const { return m_count; }
    QString phrase() const;

    // Shown and ready for typing, with what was typed last time selected.
    void open();
    // Where the find stands: current from 0, -1 for none.
    void showCount(int current, int count);

signals:
    void phraseEdited(const QString &phrase);

private:
    QLineEdit *m_phrase;
    QLabel *m_count;
};
