/*
 * Computes the image view's geometry as functions of the picture size, client size, scale mode,
 * scale and offset, with no shared state. displayedSize is the base: maxOffset compares it with
 * the client, and alignedOffset and clampedOffset turn that maximum into the offset in use.
 * destRect places the displayed picture in client coordinates, while sourceRect and
 * exactSourceRect map a client rectangle back into picture pixels.
 */
#include "imageview/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ImageGeometry {

namespace {

int truncScaled(int length, double scale)
{
    return static_cast<int>(std::trunc(length * scale));
}

} // namespace

QSize displayedSize(TScaleMode mode, const QSize &picture, const QSize &client, double scale)
{
    switch (mode) {
    case smNormal:
        return picture;
    case smStretch:
        return client;
    case smScale:
        return QSize(truncScaled(picture.width(), scale), truncScaled(picture.height(), scale));
    case smResize: {
        // The smaller axis ratio wins: 800 x 600 in a 400 x 400 client gives min(0.5, 0.667) =
        // 0.5, shown as 400 x 300.
        const double fit = fitScale(picture, client);
        return QSize(truncScaled(picture.width(), fit), truncScaled(picture.height(), fit));
    }
    }
    // Reached only for a value outside the four modes; the natural size is returned.
    return picture;
}

double fitScale(const QSize &picture, const QSize &client)
{
    // Guards the divisions; an empty client instead yields scale 0 and a 0 x 0 displayed size.
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0.0;
    return std::min(double(client.width()) / picture.width(), double(client.height()) / picture.height());
}

QPoint maxOffset(TScaleMode mode, const QSize &picture, const QSize &client, double scale)
{
    switch (mode) {
    case smStretch:
        // Negative on both axes, so clampedOffset always takes the aligned offset and nothing
        // scrolls.
        return QPoint(-1, -1);
    case smResize: {
        const QSize shown = displayedSize(mode, picture, client, scale);
        // A fitted picture is never larger than the client, so the gap is negated; 400 x 300 in
        // 400 x 400 gives (0, -100).
        return QPoint(-std::abs(shown.width() - client.width()), -std::abs(shown.height() - client.height()));
    }
    case smNormal:
    case smScale: {
        const QSize shown = displayedSize(mode, picture, client, scale);
        return QPoint(shown.width() - client.width(), shown.height() - client.height());
    }
    }
    return QPoint();
}

QPoint alignedOffset(TImageAlignment alignment, const QPoint &maxOffset, bool rightToLeft)
{
    switch (alignment) {
    case iaTopLeft:
        // With a negative maximum this shifts the picture right: x = -100 becomes offset -100,
        // which destRect draws at x = 100.
        return rightToLeft ? QPoint(maxOffset.x(), 0) : QPoint(0, 0);
    case iaCenter:
        // Integer division cuts toward zero, also for the negative offsets of a picture that fits.
        return QPoint(maxOffset.x() / 2, maxOffset.y() / 2);
    case iaTopRight:
        return rightToLeft ? QPoint(0, 0) : QPoint(maxOffset.x(), 0);
    }
    return QPoint();
}

QPoint clampedOffset(const QPoint &requested, const QPoint &maxOffset, const QPoint &aligned)
{
    const auto axis = [](int want, int max, int alignedValue) {
        // Where max is 0 or more, the request is clamped into [0, max]: 250 with max 200 gives
        // 200, -5 gives 0.
        return max < 0 ? alignedValue : std::max(std::min(want, max), 0);
    };
    return QPoint(axis(requested.x(), maxOffset.x(), aligned.x()), axis(requested.y(), maxOffset.y(), aligned.y()));
}

bool scrollRepaintsAll(const QPoint &from, const QPoint &to, const QSize &client)
{
    // Halves use integer division: a width of 801 allows a move of 400.
    return std::abs(to.x() - from.x()) > client.width() / 2 || std::abs(to.y() - from.y()) > client.height() / 2;
}

QPoint viewCenter(const QSize &client, const QPoint &offset)
{
    // The inverse of offsetCentring: both use the same integer halves, so a round trip returns the
    // offset unchanged.
    return QPoint(client.width() / 2 + offset.x(), client.height() / 2 + offset.y());
}

QPoint offsetCentring(const QPoint &p, const QSize &client)
{
    return QPoint(p.x() - client.width() / 2, p.y() - client.height() / 2);
}

int scrollTarget(ScrollRequest request, int current, int pageStep, int maxOffset, int trackPosition)
{
    // Results are not bounded here; LineBack from 2 gives -3, which clampedOffset later raises to
    // 0.
    constexpr int lineStep = 5;
    switch (request) {
    case ScrollRequest::LineBack:
        return current - lineStep;
    case ScrollRequest::LineForward:
        return current + lineStep;
    case ScrollRequest::PageBack:
        return current - pageStep;
    case ScrollRequest::PageForward:
        return current + pageStep;
    case ScrollRequest::Track:
        return trackPosition;
    case ScrollRequest::ToStart:
        return 0;
    case ScrollRequest::ToEnd:
        return maxOffset;
    case ScrollRequest::EndScroll:
        return current;
    }
    return current;
}

QRect sourceRect(const QRect &r, const QPoint &offset, TScaleMode mode, double scale)
{
    const QRect moved = r.translated(offset);
    if (mode != smScale)
        return moved;
    // Edges, not Qt's inclusive right/bottom, are what divide cleanly.
    const auto edge = [scale](int value) { return int(std::lround(value / scale)); };
    const int left = edge(moved.left());
    const int top = edge(moved.top());
    const int right = edge(moved.left() + moved.width());
    const int bottom = edge(moved.top() + moved.height());
    return QRect(left, top, right - left, bottom - top);
}

QRectF exactSourceRect(const QRect &r, const QPoint &offset, const QSize &displayed, const QSize &heldSize)
{
    if (displayed.isEmpty())
        return QRectF();
    // Picture pixels per displayed pixel: held 1000 wide and shown 500 wide gives 2.
    const double sx = double(heldSize.width()) / displayed.width();
    const double sy = double(heldSize.height()) / displayed.height();
    const QRect moved = r.translated(offset);
    return QRectF(moved.x() * sx, moved.y() * sy, moved.width() * sx, moved.height() * sy);
}

QRect destRect(TScaleMode mode, const QSize &picture, const QSize &client, double scale, const QPoint &offset)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    // Stretch fills the client and ignores the offset.
    if (mode == smStretch)
        return QRect(QPoint(0, 0), client);
    // Translating by the negated offset scrolls the picture: offset (50, 0) moves it 50 pixels
    // left.
    return QRect(QPoint(0, 0), displayedSize(mode, picture, client, scale)).translated(-offset);
}

double requiredDetail(TScaleMode mode, const QSize &picture, const QSize &client, double scale)
{
    if (picture.isEmpty())
        return 0.0;
    const QSize shown = displayedSize(mode, picture, client, scale);
    // The larger axis ratio, capped at 1: smScale at 2 needs 1, a fit at 0.5 needs 0.5.
    const double detail = std::max(double(shown.width()) / picture.width(), double(shown.height()) / picture.height());
    return std::min(detail, 1.0);
}

} // namespace ImageGeometry
