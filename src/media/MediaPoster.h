#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

// What stands in the place of an item's picture when there is none to show, in the player and
// in the photo viewer alike, so that a film, a sound and a photo say what is wrong in the same
// place, words and fonts: the item's title over a quiet drawn background (all a sound shows)
// and, for an item that cannot be shown, a sentence that says why with the file as the
// library names it. Over a photo that shows only in part (a damaged file, a zoom that could
// not get the whole picture) the sentence stands in a band along the bottom instead, where a
// file cut short has lost its picture.
class MediaPoster : public QWidget
{
    Q_OBJECT
public:
    enum class Placement {
        InsteadOfPicture, // the whole area: title, message and file
        OverPicture       // a band along the bottom with the message and file; the picture shows
    };

    // The sentences every kind of item shares.
    static const QString noItemMessage;
    static const QString noExtensionMessage;
    static const QString missingFileMessage;

    explicit MediaPoster(QWidget *parent = nullptr);

    // Over a view that lays out no children (the photo view), as a sibling above it: the
    // poster keeps to area (in the view's coordinates) as the view moves, is resized or shows
    // and hides its scroll bars, and lets every click through to the view.
    void cover(QWidget *view, std::function<QRect()> area);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // message empty: no message. detail is a file name, shown left to right under it.
    void setMessage(const QString &message, const QString &detail = {});
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    void setPlacement(Placement placement);
    Placement placement() const { return m_placement; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitCovered();
    QRectF textArea() const;
    void paintBackground(QPainter &painter) const;
    void paintTexts(QPainter &painter) const;
    void paintBand(QPainter &painter) const;

    QString m_title;
    QString m_message;
    QString m_detail;
    Placement m_placement = Placement::InsteadOfPicture;
    QPointer<QWidget> m_covered;
    std::function<QRect()> m_coveredArea;
};
