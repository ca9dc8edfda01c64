/*
 * Implements the zoomable image view, working on the held picture, its natural size, the scroll
 * offset and the largest offset (m_offset, m_maxOffset), with the arithmetic done in
 * ImageGeometry. Scale, mode, picture and size changes run through UpdateMaxOffset, which sets the
 * offset limit, rebuilds the display copy and schedules a one-shot detail check. Bar updates can
 * change the client size, which feeds back through clientSizeMaybeChanged into UpdateMaxOffset
 * under a depth bound. Painting splits the dirty region into client rectangles and draws each from
 * either the prescaled copy or the stretched picture, filling the rest with Color. Mouse, key and
 * scroll-bar input all end in ScrollTo or Zoom.
 */
#include "imageview/TCustomFCImage.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>

#include "imageview/CursorRegistry.h"
#include "imageview/ImageGeometry.h"
#include "imageview/ImageViewCursors.h"
#include "imageview/ScaleList.h"
#include "imageview/ViewScrollBar.h"

namespace {

// Bounds SetScale clamps every requested scale to, so m_scale is never zero or negative.
constexpr double minScale = 0.001;
constexpr double maxScale = 1000.0;
// Single step given to both bars, and the distance a line request scrolls through them.
constexpr int lineStep = 5;
// See paintClientRect.
constexpr int thinStrip = 64;
// Band height for thin strips, one row under the threshold named in paintClientRect.
constexpr int unthreadedRows = 95;

// Truncates toward zero when mapping a displayed coordinate to a new scale: 150 at ratio 1.5 gives
// 225, and 101 at ratio 0.5 gives 50.
int truncScaled(int value, double ratio)
{
    return static_cast<int>(std::trunc(value * ratio));
}

// Restores a flag when painting leaves, also by an exception.
class FlagGuard
{
public:
    // Sets the flag for the guard's lifetime; the destructor puts back the value seen on entry, so
    // nested guards restore correctly.
    explicit FlagGuard(bool &flag)
        : m_flag(flag),
          m_saved(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = m_saved; }
    // Copying is removed because the guard holds a reference and a second restore would be wrong.
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_saved;
};

} // namespace

TCustomFCImage::TCustomFCImage(QWidget *parent)
    : QWidget(parent),
      m_standardScales(ScaleList::defaults())
{
    // Registered before UpdateCursor at the end of the constructor looks its cursor up in
    // CursorRegistry.
    ImageViewCursors::registerCursors();
    // Color, the fill for every client pixel the picture does not cover, starts as the palette's
    // base colour.
    m_color = palette().color(QPalette::Base);
    // Every pixel of the client area is painted, picture or background, so Qt may move the
    // pixels already shown when the view scrolls instead of repainting them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a pressed button, so OnMouseMove reports hovering as well as panning.
    setMouseTracking(true);
    // The view takes no focus until SetTabStop turns it on.
    setFocusPolicy(Qt::NoFocus);

    m_hBar = new ViewScrollBar(Qt::Horizontal, this);
    m_vBar = new ViewScrollBar(Qt::Vertical, this);
    // The picture is never mirrored, so neither is the bar that moves along it.
    m_hBar->setLayoutDirection(Qt::LeftToRight);
    // Bars show an arrow rather than the view's hand cursor, never take focus, and stay hidden
    // until UpdateScrollBars decides.
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->setCursor(Qt::ArrowCursor);
        bar->setSingleStep(lineStep);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    // Bar actions are routed through scrollRequest, so the view, not the slider, decides the new
    // offset.
    connect(m_hBar, &QScrollBar::actionTriggered, this, [this](int action) { barAction(Qt::Horizontal, action); });
    connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int action) { barAction(Qt::Vertical, action); });

    // A zero-interval single-shot timer runs checkDetail once control returns to the event loop;
    // each restart by UpdateMaxOffset folds a burst of changes into one check.
    m_detailCheck.setSingleShot(true);
    m_detailCheck.setInterval(0);
    connect(&m_detailCheck, &QTimer::timeout, this, &TCustomFCImage::checkDetail);

    // Starting size matches sizeHint; the bars are laid out and the client size recorded before
    // the first comparison in clientSizeMaybeChanged.
    resize(192, 192);
    layoutBars();
    m_lastClientSize = ClientSize();
    UpdateScrollBars();
    UpdateCursor(Qt::NoModifier);
}

TCustomFCImage::~TCustomFCImage() = default;

// --- picture ---------------------------------------------------------------------------------

void TCustomFCImage::SetPicture(const QImage &picture)
{
    SetPicture(picture, picture.size());
}

// A null picture leaves the natural size empty, so HasPicture is false. An empty naturalSize falls
// back to the pixel size, and clearing m_fullRequested lets this picture ask for a full decode
// once.
void TCustomFCImage::SetPicture(const QImage &picture, const QSize &naturalSize)
{
    m_picture = DisplayCopy::paintable(picture);
    m_naturalSize = m_picture.isNull() ? QSize() : (naturalSize.isEmpty() ? m_picture.size() : naturalSize);
    m_fullRequested = false;
    PictureChanged();
}

// Ignored without a current picture or with a null one. Natural size, scale and offset stay, and
// only the copy and client area are redone; m_fullRequested stops checkDetail asking again.
void TCustomFCImage::SetFullPicture(const QImage &picture)
{
    if (!HasPicture() || picture.isNull())
        return;
    m_picture = DisplayCopy::paintable(picture);
    m_fullRequested = true;
    RebuildCopy();
    update(ClientRect());
}

// The flag blocks a nested call from the steps below. update() is skipped while painting. The
// scale returns to 1 unless locked, then the offset limit and aligned offset are recomputed for
// the new picture.
void TCustomFCImage::PictureChanged()
{
    if (m_inPictureChanged)
        return;
    FlagGuard guard(m_inPictureChanged);
    if (!m_drawing)
        update();
    if (!m_lockScale && m_scale != 1.0) {
        m_scale = 1.0;
        DoScaleChange();
    }
    UpdateMaxOffset();
    SetImageAlignment(m_alignment);
}

// --- properties ------------------------------------------------------------------------------

void TCustomFCImage::SetHideScrollBars(bool hide)
{
    // Bars are shown or hidden first because that changes the client size the offset limit is
    // measured against; the offset is then realigned.
    if (hide == m_hideScrollBars)
        return;
    m_hideScrollBars = hide;
    UpdateScrollBars();
    UpdateMaxOffset();
    ScrollTo(AlignedOffset());
}

// A mode change moves the offset to the aligned position and repaints everything, background
// included.
void TCustomFCImage::SetScaleMode(TScaleMode mode)
{
    if (mode == m_scaleMode)
        return;
    m_scaleMode = mode;
    UpdateMaxOffset();
    ScrollTo(AlignedOffset());
    EraseBackground();
    update();
}

// The ratio is taken before m_scale changes. Outside smScale the new scale is stored with no
// geometry update and no OnScaleChange.
void TCustomFCImage::SetScale(double value)
{
    value = std::clamp(value, minScale, maxScale);
    if (value == m_scale)
        return;
    const double ratio = value / m_scale;
    m_scale = value;
    if (m_scaleMode != smScale)
        return;
    UpdateMaxOffset();
    // The picture point at the centre of the view stays there.
    const QPoint center = ViewCenter();
    // The view centre in displayed coordinates, scaled by the ratio, is the same picture point at
    // the new scale: at ratio 2, centre (100, 80) becomes (200, 160).
    CenterAt(QPoint(truncScaled(center.x(), ratio), truncScaled(center.y(), ratio)));
    const QSize client = ClientSize();
    // When the scaled picture is narrower or shorter than the client, background shows; ScrollTo
    // re-clamps the offset, which on such an axis follows the alignment.
    if (m_naturalSize.width() * m_scale < client.width() || m_naturalSize.height() * m_scale < client.height()) {
        EraseBackground();
        ScrollTo(m_offset);
    }
    DoScaleChange();
}

void TCustomFCImage::SetStandardScales(const QStringList &scales)
{
    // normalized throws before the assignment, so a bad entry leaves the old list in place.
    m_standardScales = ScaleList::normalized(scales);
}

// No early return for an unchanged alignment: this also re-derives the offset after the limit
// changes. The offset is set directly rather than through ScrollTo, so the whole view is repainted
// instead of scrolled.
void TCustomFCImage::SetImageAlignment(TImageAlignment alignment)
{
    EraseBackground();
    m_alignment = alignment;
    m_offset = AlignedOffset();
    UpdateScrollPos();
    DoOffsetChange();
    update();
}

// The border changes frameWidth and with it the client rectangle, so the bars are re-laid out and
// the size checked.
void TCustomFCImage::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    layoutBars();
    clientSizeMaybeChanged();
    UpdateScrollBars();
    UpdateCursor(Qt::NoModifier);
    update();
}

void TCustomFCImage::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    // Runs the full picture-change path, including the scale reset unless LockScale is on.
    PictureChanged();
}

void TCustomFCImage::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TCustomFCImage::SetTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

// The maker decides how the display copy is built, so the copy is rebuilt at once and the client
// repainted.
void TCustomFCImage::SetDisplayCopyMaker(DisplayCopy::Maker maker)
{
    m_copy.setMaker(std::move(maker));
    RebuildCopy();
    update(ClientRect());
}

// --- geometry --------------------------------------------------------------------------------

QPoint TCustomFCImage::AlignedOffset() const
{
    return ImageGeometry::alignedOffset(m_alignment, m_maxOffset, rightToLeft());
}

double TCustomFCImage::FitScale() const
{
    // A fitted picture scrolls nowhere, so bars that hide when not needed will be gone: the
    // fit is measured against the area they leave, or the picture ends up smaller than the
    // view by their width.
    return ImageGeometry::fitScale(m_naturalSize, m_hideScrollBars ? ClientSizeWithoutBars() : ClientSize());
}

// Inner rectangle minus the frame on each side, never negative: a 3-pixel-wide widget with a
// 2-pixel frame gives width 0 rather than -1.
QSize TCustomFCImage::ClientSizeWithoutBars() const
{
    const int frame = frameWidth();
    return rect().adjusted(frame, frame, -frame, -frame).size().expandedTo(QSize(0, 0));
}

QPoint TCustomFCImage::ViewCenter() const
{
    return ImageGeometry::viewCenter(ClientSize(), m_offset);
}

QRect TCustomFCImage::SourceRect(const QRect &r) const
{
    return ImageGeometry::sourceRect(r, m_offset, m_scaleMode, m_scale);
}

QRect TCustomFCImage::DestRect() const
{
    return ImageGeometry::destRect(m_scaleMode, m_naturalSize, ClientSize(), m_scale, m_offset);
}

void TCustomFCImage::UpdateMaxOffset()
{
    // Negative components mean the displayed picture is smaller than the client on that axis.
    QPoint maxOffset = ImageGeometry::maxOffset(m_scaleMode, m_naturalSize, ClientSize(), m_scale);
    if (m_hideScrollBars) {
        // A picture that fits the whole view needs no bars. Measured against the room the bars
        // leave, it would keep them for the room they take themselves.
        const QPoint bare = ImageGeometry::maxOffset(m_scaleMode, m_naturalSize, ClientSizeWithoutBars(), m_scale);
        // Both axes must fit without bars; if only one does, the value measured with bars is kept.
        if (bare.x() <= 0 && bare.y() <= 0)
            maxOffset = bare;
    }
    SetMaxOffset(maxOffset);
    // The offset limit is an input of the display copy, so every recomputation rebuilds it.
    RebuildCopy();
    m_detailCheck.start();
}

// On an axis where the picture now fits, ScrollTo moves the offset to its aligned place. Otherwise
// the offset is only capped by the new limit, with bars and repaint following; OnOffsetChange is
// raised even if the offset stayed the same.
void TCustomFCImage::SetMaxOffset(const QPoint &p)
{
    if (p == m_maxOffset)
        return;
    m_maxOffset = p;
    if (p.x() < 0 || p.y() < 0) {
        ScrollTo(m_offset);
    } else {
        m_offset.setX(std::min(m_offset.x(), p.x()));
        m_offset.setY(std::min(m_offset.y(), p.y()));
    }
    UpdateScrollBars();
    update();
    DoOffsetChange();
}

// The requested point is clamped first; an unchanged result does nothing. A small move lets Qt
// shift the shown pixels by old minus new, so going from x 100 to 130 moves them 30 pixels left. A
// large move repaints the client.
void TCustomFCImage::ScrollTo(const QPoint &p)
{
    const QPoint target = ImageGeometry::clampedOffset(p, m_maxOffset, AlignedOffset());
    if (target == m_offset)
        return;
    const QRect client = ClientRect();
    if (ImageGeometry::scrollRepaintsAll(m_offset, target, client.size()))
        update(client);
    else
        scroll(m_offset.x() - target.x(), m_offset.y() - target.y(), client);
    m_offset = target;
    UpdateScrollPos();
    DoOffsetChange();
}

void TCustomFCImage::CenterAt(const QPoint &p)
{
    ScrollTo(ImageGeometry::offsetCentring(p, ClientSize()));
}

// Works only with a picture in smScale. Fit sets the fitted scale and scrolls to the origin.
void TCustomFCImage::Zoom(TZoomKind kind, int x, int y)
{
    if (!HasPicture() || m_scaleMode != smScale)
        return;
    if (kind == zkFit) {
        SetScale(FitScale());
        ScrollTo(QPoint(0, 0));
        return;
    }
    const std::optional<double> candidate = ScaleList::zoomStep(m_standardScales, m_scale, kind == zkIn);
    if (!candidate)
        return;
    // The ratio is taken before SetScale changes m_scale. SetScale keeps the view centre, then
    // CenterAt moves the chosen point to the centre: from scale 1 to 2, point (300, 40) is centred
    // at (600, 80). A step that returns the current scale changes nothing.
    const double ratio = *candidate / m_scale;
    const QPoint center = ViewCenter();
    if (x == -1)
        x = center.x();
    if (y == -1)
        y = center.y();
    if (*candidate != m_scale) {
        SetScale(*candidate);
        CenterAt(QPoint(truncScaled(x, ratio), truncScaled(y, ratio)));
    }
}

// --- scroll bars -----------------------------------------------------------------------------

void TCustomFCImage::UpdateScrollBars()
{
    const QSize client = ClientSize();
    // Modes other than smScale size the bars as if the picture were at its natural size.
    const QSize shown =
        ImageGeometry::displayedSize(m_scaleMode == smScale ? smScale : smNormal, m_naturalSize, client, m_scale);
    updateBar(m_hBar, m_maxOffset.x(), shown.width(), client.width(), m_offset.x(), m_hPageStep);
    updateBar(m_vBar, m_maxOffset.y(), shown.height(), client.height(), m_offset.y(), m_vPageStep);
    // Flags follow the bars' visibility as updateBar left it; layoutBars and ClientRect read these
    // flags, not the widgets.
    m_hBarShown = !m_hBar->isHidden();
    m_vBarShown = !m_vBar->isHidden();
    // A bar that appears or goes changes the client size, which is a resize of the view.
    layoutBars();
    clientSizeMaybeChanged();
}

// With nothing to scroll, a bar is hidden, or shown disabled with an empty range when bars are
// kept. Otherwise the range is the overhang and the page is the client extent: 1000 displayed in a
// 400 client gives range 0 to 600, page 400. The page is kept for page requests.
void TCustomFCImage::updateBar(QScrollBar *bar, int maxOffset, int displayed, int client, int offset, int &pageStep)
{
    if (maxOffset <= 0) {
        if (m_hideScrollBars) {
            bar->hide();
        } else {
            bar->setRange(0, 0);
            bar->setEnabled(false);
            bar->show();
        }
        return;
    }
    bar->setRange(0, std::max(0, displayed - client));
    bar->setPageStep(client);
    pageStep = client;
    bar->setValue(offset);
    bar->setEnabled(true);
    bar->show();
}

// Only axes that scroll have a live range, so the others are left alone.
void TCustomFCImage::UpdateScrollPos()
{
    if (m_maxOffset.x() > 0)
        m_hBar->setValue(m_offset.x());
    if (m_maxOffset.y() > 0)
        m_vBar->setValue(m_offset.y());
}

// Sizes come from the shown flags, so a bar flagged hidden gets zero thickness. In right-to-left
// the vertical bar moves to the left and the horizontal one starts after it. A 200x150 widget,
// frame 2, extent 16, both bars, left-to-right: horizontal bar at (2, 132) sized 180x16, vertical
// at (182, 2) sized 16x130.
void TCustomFCImage::layoutBars()
{
    const int frame = frameWidth();
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int vWidth = m_vBarShown ? extent : 0;
    const int hHeight = m_hBarShown ? extent : 0;
    const int barsLeft = rightToLeft() ? inner.left() + vWidth : inner.left();
    m_hBar->setGeometry(barsLeft, inner.bottom() + 1 - hHeight, std::max(0, inner.width() - vWidth), hHeight);
    const int vLeft = rightToLeft() ? inner.left() : inner.right() + 1 - vWidth;
    m_vBar->setGeometry(vLeft, inner.top(), vWidth, std::max(0, inner.height() - hHeight));
}

// Same subtraction as layoutBars, so the client is exactly the area beside the bars: (2, 2) sized
// 180x130 in the example there. Widths and heights are clamped to zero when the bars leave no
// room.
QRect TCustomFCImage::ClientRect() const
{
    const int frame = frameWidth();
    QRect client = rect().adjusted(frame, frame, -frame, -frame);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (m_vBarShown) {
        if (rightToLeft())
            client.setLeft(client.left() + extent);
        else
            client.setRight(client.right() - extent);
    }
    if (m_hBarShown)
        client.setBottom(client.bottom() - extent);
    if (client.width() < 0)
        client.setWidth(0);
    if (client.height() < 0)
        client.setHeight(0);
    return client;
}

// Actions without a mapping end up as EndScroll.
void TCustomFCImage::barAction(Qt::Orientation orientation, int action)
{
    QScrollBar *bar = orientation == Qt::Horizontal ? m_hBar : m_vBar;
    ScrollRequest request = ScrollRequest::EndScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        request = ScrollRequest::LineBack;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        request = ScrollRequest::LineForward;
        break;
    case QAbstractSlider::SliderPageStepSub:
        request = ScrollRequest::PageBack;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        request = ScrollRequest::PageForward;
        break;
    case QAbstractSlider::SliderToMinimum:
        request = ScrollRequest::ToStart;
        break;
    case QAbstractSlider::SliderToMaximum:
        request = ScrollRequest::ToEnd;
        break;
    case QAbstractSlider::SliderMove:
        request = ScrollRequest::Track;
        break;
    default:
        break;
    }
    scrollRequest(orientation, request);
    // The bar shows where the view went, which the view decides.
    bar->setSliderPosition(orientation == Qt::Horizontal ? m_offset.x() : m_offset.y());
}

void TCustomFCImage::scrollRequest(Qt::Orientation orientation, ScrollRequest request)
{
    const bool horizontal = orientation == Qt::Horizontal;
    const int current = horizontal ? m_offset.x() : m_offset.y();
    // The slider position as the action already moved it, passed to scrollTarget along with the
    // current offset, the page kept by updateBar and the axis limit. The other axis keeps its
    // offset.
    const int track = horizontal ? m_hBar->sliderPosition() : m_vBar->sliderPosition();
    const int target = ImageGeometry::scrollTarget(request, current, horizontal ? m_hPageStep : m_vPageStep,
                                                   horizontal ? m_maxOffset.x() : m_maxOffset.y(), track);
    ScrollTo(horizontal ? QPoint(target, m_offset.y()) : QPoint(m_offset.x(), target));
}

// --- resizing --------------------------------------------------------------------------------

void TCustomFCImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBars();
    clientSizeMaybeChanged();
}

// Reached again through clientResized, UpdateMaxOffset, SetMaxOffset and UpdateScrollBars. The
// size is recorded before recursing, and past depth 4 a change is recorded but not acted on.
void TCustomFCImage::clientSizeMaybeChanged()
{
    const QSize client = ClientSize();
    if (client == m_lastClientSize)
        return;
    m_lastClientSize = client;
    // Bars appearing only ever shrink the client, bars going only ever grow it, so this
    // settles within a few rounds; the bound guards against a style that disagrees.
    if (m_resizeDepth > 4)
        return;
    ++m_resizeDepth;
    clientResized();
    --m_resizeDepth;
}

// Realigns only when a picture that fitted on some axis now scrolls, so the offset starts at the
// aligned place instead of a stale one.
void TCustomFCImage::clientResized()
{
    const QPoint old = m_maxOffset;
    UpdateMaxOffset();
    const bool fittedBefore = old.x() <= 0 || old.y() <= 0;
    const bool scrollsNow = m_maxOffset.x() > 0 || m_maxOffset.y() > 0;
    if (fittedBefore && scrollsNow)
        SetImageAlignment(m_alignment);
}

// A direction change moves the bars' sides and the aligned offset, which depends on rightToLeft. A
// style change can change the bar extent and so the client size.
void TCustomFCImage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        layoutBars();
        SetImageAlignment(m_alignment);
        UpdateScrollBars();
    } else if (event->type() == QEvent::StyleChange) {
        layoutBars();
        clientSizeMaybeChanged();
    }
}

// Matches the panel qDrawWinPanel draws in paintEvent.
int TCustomFCImage::frameWidth() const
{
    // A sunken client edge, two pixels wide.
    return m_borderStyle == bsSingle ? 2 : 0;
}

bool TCustomFCImage::rightToLeft() const
{
    return layoutDirection() == Qt::RightToLeft;
}

// --- painting --------------------------------------------------------------------------------

void TCustomFCImage::EraseBackground()
{
    // Qt paints only inside paint events, where every uncovered pixel is filled with Color.
    update(ClientRect());
}

void TCustomFCImage::RebuildCopy()
{
    // The device pixel ratio is an input, so a scaled copy matches the screen's density.
    m_copy.rebuild(m_picture, m_naturalSize, m_scaleMode, m_scale, m_maxOffset, devicePixelRatioF());
}

void TCustomFCImage::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another density: the scaled copy is made again for its pixels.
    if (m_copy.kind() == DisplayCopy::Kind::Scaled && !qFuzzyCompare(m_copy.deviceRatio(), devicePixelRatioF()))
        RebuildCopy();
    // While set, PictureChanged skips update() so painting schedules no repaint of itself.
    FlagGuard drawing(m_drawing);
    QPainter painter(this);
    const QRect client = ClientRect();
    if (m_borderStyle == bsSingle)
        qDrawWinPanel(&painter, rect(), palette(), true);
    // The square where both bars meet belongs to neither, so it is filled with the window colour.
    if (m_hBarShown && m_vBarShown) {
        const QRect corner(m_vBar->x(), m_hBar->y(), m_vBar->width(), m_hBar->height());
        painter.fillRect(corner, palette().color(QPalette::Window));
    }
    // The dirty region is cut to the client and moved, with the painter, into client coordinates,
    // which is what paintClientRect and DestRect use.
    const QRegion region = event->region().intersected(client).translated(-client.topLeft());
    painter.translate(client.topLeft());
    for (const QRect &r : region)
        paintClientRect(painter, r);
}

// Parts outside the picture, or everything when there is none, get Color. A picture with alpha
// gets Color underneath first, so its transparent pixels show it.
void TCustomFCImage::paintClientRect(QPainter &painter, const QRect &r)
{
    const QRect dest = DestRect();
    const QRect target = r & dest;
    if (target.isEmpty() || m_picture.isNull()) {
        painter.fillRect(r, m_color);
        return;
    }
    const bool seeThrough = m_picture.hasAlphaChannel();
    if (seeThrough)
        painter.fillRect(r, m_color);

    QRect drawn;
    if (m_copy.kind() == DisplayCopy::Kind::Scaled) {
        // A plain pixel copy from the copy made at the current scale, which on a dense screen
        // has as many pixels as the screen.
        const QImage &copy = m_copy.image();
        const qreal ratio = copy.devicePixelRatio();
        // The copy is indexed by displayed coordinates, so the target is moved by the offset and
        // clipped to the copy's bounds. On a dense screen the source is taken in device pixels:
        // logical (10, 20, 30, 40) at ratio 2 reads (20, 40, 60, 80).
        const QRect logical = target.translated(m_offset) & QRect(QPoint(0, 0), copy.deviceIndependentSize().toSize());
        drawn = logical.translated(-m_offset);
        if (!logical.isEmpty() && ratio == 1)
            painter.drawImage(drawn.topLeft(), copy, logical);
        else if (!logical.isEmpty())
            painter.drawImage(
                QRectF(drawn), copy,
                QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio));
    } else {
        // The picture's own pixels (the natural-size copy is those pixels), stretched. The
        // source is taken a little wider than the target and clipped, so that smoothing at the
        // edge of a strip reads the same neighbours as it would in a full repaint.
        const QImage &image = m_copy.kind() == DisplayCopy::Kind::NaturalSize ? m_copy.image() : m_picture;
        const QSize displayed = dest.size();
        const QPoint offset = -dest.topLeft();
        const QRectF imageRect(image.rect());
        const QRectF source = ImageGeometry::exactSourceRect(target, offset, displayed, image.size());
        const QRectF wider = source.adjusted(-2, -2, 2, 2) & imageRect;
        // Factors from picture pixels to displayed pixels: an 800-wide destination over a 400-wide
        // image gives sx 2. A wider source x of 98 then lands at 196 plus the destination's left
        // edge.
        const double sx = double(displayed.width()) / image.width();
        const double sy = double(displayed.height()) / image.height();
        const QRectF widerTarget(wider.x() * sx - offset.x(), wider.y() * sy - offset.y(), wider.width() * sx,
                                 wider.height() * sy);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Qt hands a fill of 96 rows or more to its thread pool and waits for it. For the thin
        // strip a pan uncovers, that hand-over costs more than the drawing, so such a strip
        // is drawn in bands below that height; the pixels are the same.
        const int band = target.width() <= thinStrip ? unthreadedRows : target.height();
        for (int top = target.top(); top <= target.bottom(); top += band) {
            painter.setClipRect(QRect(target.left(), top, target.width(), std::min(band, target.bottom() + 1 - top)));
            painter.drawImage(widerTarget, image, wider);
        }
        painter.restore();
        drawn = target;
    }
    // An opaque picture gets Color only where it was not drawn, so no pixel is painted twice.
    if (!seeThrough) {
        const QRegion background = QRegion(r).subtracted(drawn);
        for (const QRect &part : background)
            painter.fillRect(part, m_color);
    }
}

// repaint draws before returning, so the partial decode shows even while the decoder keeps the
// event loop busy.
void TCustomFCImage::Progress(TProgressStage stage, int percentDone, bool redrawNow, const QRect &rect,
                              const QString &message)
{
    if (m_incrementalDisplay && redrawNow) {
        RebuildCopy();
        repaint(ClientRect());
    }
    emit OnProgress(stage, percentDone, redrawNow, rect, message);
}

// Held detail is the smaller ratio of held to natural pixels: 1000x750 held for 4000x3000 gives
// 0.25. If the display needs 0.3, 0.25 is below 0.2985, so the full picture is asked for. The
// 0.995 factor allows rounding slack, and m_fullRequested makes the request once per picture.
void TCustomFCImage::checkDetail()
{
    if (m_fullRequested || !HasPicture() || m_picture.isNull())
        return;
    const double held = std::min(double(m_picture.width()) / m_naturalSize.width(),
                                 double(m_picture.height()) / m_naturalSize.height());
    const double needed = ImageGeometry::requiredDetail(m_scaleMode, m_naturalSize, ClientSize(), m_scale);
    if (held < needed * 0.995) {
        m_fullRequested = true;
        emit fullPictureNeeded();
    }
}

// --- events ----------------------------------------------------------------------------------

void TCustomFCImage::DoScaleChange()
{
    emit OnScaleChange();
}

void TCustomFCImage::DoOffsetChange()
{
    emit OnOffsetChange();
}

// Ctrl in smScale shows zoom in, or zoom out with Shift; otherwise panning shows the grab hand and
// the plain hand is left. An unchanged id skips setCursor.
void TCustomFCImage::UpdateCursor(Qt::KeyboardModifiers modifiers)
{
    int id = ImageViewCursors::Hand;
    if (modifiers.testFlag(Qt::ControlModifier) && m_scaleMode == smScale)
        id = modifiers.testFlag(Qt::ShiftModifier) ? ImageViewCursors::ZoomOut : ImageViewCursors::ZoomIn;
    else if (m_panning)
        id = ImageViewCursors::HandGrab;
    if (id == m_cursorId)
        return;
    m_cursorId = id;
    setCursor(CursorRegistry::cursor(id));
}

QPoint TCustomFCImage::clientPosition(const QPoint &widgetPosition) const
{
    return widgetPosition - ClientRect().topLeft();
}

// m_pressedInside records any left press, even in design mode, so OnClick can still fire. The
// Ctrl+click point plus the offset is a displayed coordinate, which Zoom scales.
void TCustomFCImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = clientPosition(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_pressedInside = event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton && !m_designMode) {
        if (m_tabStop)
            setFocus(Qt::MouseFocusReason);
        if (modifiers.testFlag(Qt::ControlModifier)) {
            UpdateCursor(modifiers);
            Zoom(modifiers.testFlag(Qt::ShiftModifier) ? zkOut : zkIn, position.x() + m_offset.x(),
                 position.y() + m_offset.y());
            // Without focus no key release can clear the zoom cursor, so it goes back to normal
            // right after the zoom.
            if (!m_tabStop)
                UpdateCursor(Qt::NoModifier);
        } else {
            m_lastMouse = position;
            m_panning = true;
            UpdateCursor(modifiers);
        }
    }
    emit OnMouseDown(event->button(), modifiers, position);
}

// OnMouseMove fires before panning. Dragging 10 right and 5 down lowers the offset by (10, 5), so
// the picture follows the pointer.
void TCustomFCImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = clientPosition(event->position().toPoint());
    emit OnMouseMove(event->modifiers(), position);
    if (!m_panning)
        return;
    // The picture follows the mouse.
    ScrollTo(m_offset - (position - m_lastMouse));
    m_lastMouse = position;
}

// Any button ends panning. A click needs a recorded left press and a left release inside the whole
// widget, frame and bars included.
void TCustomFCImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint position = clientPosition(event->position().toPoint());
    m_panning = false;
    UpdateCursor(m_tabStop ? event->modifiers() : Qt::KeyboardModifiers());
    emit OnMouseUp(event->button(), event->modifiers(), position);
    const bool click =
        event->button() == Qt::LeftButton && m_pressedInside && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    if (click)
        emit OnClick();
}

void TCustomFCImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first: a Ctrl+double click
    // zooms twice.
    mousePressEvent(event);
    emit OnDblClick();
}

// Arrows scroll a page, or a line with Ctrl. *, + and - count only from the keypad. Unhandled keys
// go on to QWidget, so a parent can handle them.
void TCustomFCImage::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Up:
        scrollRequest(Qt::Vertical, ctrl ? ScrollRequest::LineBack : ScrollRequest::PageBack);
        break;
    case Qt::Key_Down:
        scrollRequest(Qt::Vertical, ctrl ? ScrollRequest::LineForward : ScrollRequest::PageForward);
        break;
    case Qt::Key_Left:
        scrollRequest(Qt::Horizontal, ctrl ? ScrollRequest::LineBack : ScrollRequest::PageBack);
        break;
    case Qt::Key_Right:
        scrollRequest(Qt::Horizontal, ctrl ? ScrollRequest::LineForward : ScrollRequest::PageForward);
        break;
    case Qt::Key_Asterisk:
        handled = keypad;
        if (keypad)
            Zoom(zkFit);
        break;
    case Qt::Key_Plus:
        handled = keypad;
        if (keypad)
            Zoom(zkIn);
        break;
    case Qt::Key_Minus:
        handled = keypad;
        if (keypad)
            Zoom(zkOut);
        break;
    default:
        handled = false;
        break;
    }
    // The modifier key being pressed counts as held, so Ctrl shows the zoom cursor at once.
    Qt::KeyboardModifiers held = modifiers;
    if (event->key() == Qt::Key_Control)
        held |= Qt::ControlModifier;
    if (event->key() == Qt::Key_Shift)
        held |= Qt::ShiftModifier;
    UpdateCursor(held);
    if (!handled)
        QWidget::keyPressEvent(event);
}

// The released modifier is dropped from the held set, so letting go of Ctrl brings back the hand
// cursor.
void TCustomFCImage::keyReleaseEvent(QKeyEvent *event)
{
    Qt::KeyboardModifiers held = event->modifiers();
    if (event->key() == Qt::Key_Control)
        held &= ~Qt::ControlModifier;
    if (event->key() == Qt::Key_Shift)
        held &= ~Qt::ShiftModifier;
    UpdateCursor(held);
    QWidget::keyReleaseEvent(event);
}
