#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

// A picture control: shows one picture, optionally sizing itself to the picture (auto-size)
// or scaling the picture to its own bounds without keeping proportions (stretch). Picture
// buttons are picture controls that react to clicks; they take keyboard focus as well, so
// every button can be reached with Tab and pressed with Space or Enter.
class PictureControl : public QWidget
{
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent = nullptr);

    QImage picture() const;
    void setPicture(const QImage &picture);
    // A picture of the given logical size drawn only when first needed: every window is made
    // at start, and most of their default pictures are replaced by the skin's or never shown.
    // It is drawn at the device pixel ratio of the screen the control is on (draw gets the
    // ratio), and again when the control moves to a screen of another ratio.
    void setPictureSource(const QSize &size, std::function<QImage(qreal scale)> draw);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    // Buttons show the hand cursor and take keyboard focus.
    void setButton(bool on);
    bool isButton() const { return m_button; }

    // With a hover picture the control shows a lightened copy of its picture while the
    // pointer is over it: a skin supplies one picture per control, so the second is made here.
    void setHoverPicture(bool on);
    bool hasHoverPicture() const { return m_hoverPicture; }
    // What the control paints now: its picture, or the lightened copy while hovered.
    QImage shownPicture() const;

    // Runs the click as a mouse click would.
    void click();

signals:
    void pressed();
    void released();
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The picture's size in logical pixels, which a picture drawn for a dense screen exceeds.
    static QSize logicalSize(const QImage &picture);

    mutable QImage m_picture;
    std::function<QImage(qreal)> m_draw; // draws the picture, for a source that has not been replaced
    mutable qreal m_drawnScale = 0;      // the ratio m_picture was drawn at
    mutable QImage m_lightened;          // the hover picture, made from the picture when first shown
    QSize m_drawSize;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_button = false;
    bool m_down = false;
    bool m_keyboardFocus = false;
    bool m_hoverPicture = false;
    bool m_hovered = false;
};
