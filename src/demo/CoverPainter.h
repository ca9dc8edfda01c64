#pragma once

#include <QImage>
#include <QSize>

struct DemoBook;

// Draws a book's cover: a bound book with a gilt frame, corner pieces, a central
// medallion and the title, author and publisher in Persian lettering.
namespace CoverPainter {

inline constexpr QSize kCoverSize{360, 504};

QImage paint(const DemoBook &book);

} // namespace CoverPainter
