#pragma once

#include <QLabel>

class TCustomFCImage;

// What the photo viewer shows in place of a photo it cannot show: a Persian sentence across
// the image view, which stays the same size as the view wherever the skin puts it. Clicks go
// through to the view.
class PhotoMessage : public QLabel
{
    Q_OBJECT
public:
    explicit PhotoMessage(TCustomFCImage *view);

    // An empty text hides the message.
    void showMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitView();

    TCustomFCImage *m_view;
};
