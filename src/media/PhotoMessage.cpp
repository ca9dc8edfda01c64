#include "PhotoMessage.h"

#include <QEvent>

#include "TCustomFCImage.h"

PhotoMessage::PhotoMessage(TCustomFCImage *view)
    : QLabel(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("photoMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    // The view is white behind a photo that could not be shown.
    setStyleSheet(QStringLiteral("color: #5a2a1e;"));
    hide();
    view->installEventFilter(this);
    fitView();
}

void PhotoMessage::showMessage(const QString &text)
{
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
