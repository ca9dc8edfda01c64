/*
 * Builds the fonts for Persian lettering and draws right-to-left text into a box, shrinking the
 * font until the wrapped text fits.
 */
#include "demo/PersianText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace PersianText {

QFont textFont(int pixelSize, bool bold)
{
    QFont font;
    // Families are tried in order, and the generic serif catches machines that have neither named
    // face.
    font.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Nazli"), QStringLiteral("serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont displayFont(int pixelSize)
{
    QFont font = textFont(pixelSize, true);
    font.setFamilies({QStringLiteral("Titr"), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("serif")});
    return font;
}

void drawFitted(QPainter &painter, const QRectF &box, const QString &text, QFont font, int minimumPixelSize)
{
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Measures with the same flags used for drawing and drops one pixel at a time. It stops at
    // minimumPixelSize even if the text still overflows, and a font already at or below the
    // minimum is drawn unchanged.
    while (font.pixelSize() > minimumPixelSize) {
        const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    // save and restore keep the font and direction from leaking into the caller's painter; the
    // caller's pen colour is kept.
    painter.save();
    painter.setFont(font);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(box, flags, text);
    painter.restore();
}

} // namespace PersianText
