#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Persian lettering for the drawn covers, photos and film frames.
namespace PersianText {

// ASCII digits written as Persian digits, as a printed cover shows a year.
QString withPersianDigits(const QString &text);

// The reading face: Noto Naskh Arabic, then Nazli, then whatever serif the machine has.
QFont textFont(int pixelSize, bool bold = false);
// The headline face of Persian print (Titr), falling back to the bold reading face.
QFont displayFont(int pixelSize);

// Draws text right-to-left, centred and wrapped inside box, shrinking the font step by
// step (not below minimumPixelSize) until every line fits.
void drawFitted(QPainter &painter, const QRectF &box, const QString &text, QFont font, int minimumPixelSize);

} // namespace PersianText
