#pragma once

#include <QObject>

class QLabel;

// Makes a label act on a click as a button does. As a button it also shows the hand cursor,
// takes the focus with Tab (underlined while it has it) and acts on Enter or Space; as the
// caption of a box it only passes the click on.
class LabelClicks : public QObject
{
    Q_OBJECT
public:
    enum class Role { Button, Caption };

    // The object lives as long as the label.
    static LabelClicks *attach(QLabel *label, Role role);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LabelClicks(QLabel *label, Role role);

    QLabel *m_label;
    Role m_role;
    bool m_pressed = false;
};
