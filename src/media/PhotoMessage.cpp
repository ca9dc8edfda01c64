#include "media/PhotoMessage.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

#include "imageview/TCustomFCImage.h"

PhotoMessage::PhotoMessage(TCustomFCImage *view)
    : QLabel(view),
      m_view(view)
{
    setObjectName(QStringLiteral("photoMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    // The view is white behind a photo that could not be shown.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(90, 42, 30));
    setPalette(colours);
    hide();
    view->installEventFilter(this);
    fitView();
}

void PhotoMessage::showMessage(const QString &text)
{
    // The program's font, a little larger than the window's texts: it stands alone in the view.
    QFont font = m_view->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 4 / 3);
    else
        font.setPointSizeF(font.pointSizeF() * 4 / 3);
    setFont(font);
    setText(text);
    fitView();
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        raise();
}

bool PhotoMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        fitView();
    return QLabel::eventFilter(watched, event);
}

void PhotoMessage::fitView()
{
    setGeometry(m_view->ClientRect());
}
