#pragma once

#include <QWidget>

// What the player's picture area shows when there is no picture: for a sound, its title over a
// quiet drawn background instead of a black box; for an item that cannot be played, its title
// and a message that says why.
class MediaPoster : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPoster(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // message empty: no message. detail is a file name, shown left to right under it.
    void setMessage(const QString &message, const QString &detail = {});
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBackground(QPainter &painter) const;
    void paintTexts(QPainter &painter) const;

    QString m_title;
    QString m_message;
    QString m_detail;
};
