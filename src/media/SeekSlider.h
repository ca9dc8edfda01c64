#pragma once

#include <QSlider>

// The position bar of the player. A press anywhere on the bar moves there at once (a plain
// slider would only step a page), and the handle seeks all the while it is dragged.
class SeekSlider : public QSlider
{
    Q_OBJECT
public:
    explicit SeekSlider(QWidget *parent = nullptr);

signals:
    // The user asked for this value, by a press on the bar or by dragging the handle.
    void seekRequested(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int valueAt(const QPoint &point) const;
};
