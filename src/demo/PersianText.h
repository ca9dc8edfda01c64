#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include "store/PersianDigits.h"

class QPainter;

// Persian lettering for the drawn covers, photos and film frames.
namespace PersianText {

// A printed cover's year and a film's clock take the program's own digits.
using ::withPersianDigits;

// The reading face: Noto Naskh Arabic, then Nazli, then whatever serif the machine has.
QFont textFont(int pixelSize, bool bold = false);
// The headline face of Persian print (Titr), falling back to the bold reading face.
QFont displayFont(int pixelSize);

// Draws text right-to-left, centred and wrapped inside box, shrinking the font step by
// step (not below minimumPixelSize) until every line fits.
void drawFitted(QPainter &painter, const QRectF &box, const QString &text, QFont font, int minimumPixelSize);

} // namespace PersianText
