#pragma once

#include <functional>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "imageview/ImageViewTypes.h"

// The off-screen copy the image view paints from while it can scroll: a copy already at the
// displayed scale, so that painting is a plain pixel copy; the picture's own pixels when a
// scaled copy would be too large; or nothing when nothing scrolls or the picture itself is
// too large, in which case each paint scales the picture.
class DisplayCopy
{
public:
    enum class Kind { Scaled, NaturalSize, None };

    // 4096 x 3072: the largest copy held, in pixels.
    static constexpr qint64 pixelLimit = 12582912;

    // Makes a copy of the source at the given size; returns a null image when it cannot
    // (memory ran out). Replaceable so that the fall-backs can be exercised.
    using Maker = std::function<QImage(const QImage &source, const QSize &size)>;

    DisplayCopy();

    // The kind of copy the display wants, before any attempt to build it.
    static Kind plannedKind(TScaleMode mode, const QSize &picture, double scale, const QPoint &maxOffset);

    // picture is what the view holds; natural the picture's full size, which picture may be
    // a reduced decode of. Does nothing when nothing that decides the copy has changed.
    // deviceRatio: the device pixel ratio the copy is painted at; a scaled copy has that many
    // pixels for each logical one, so a dense screen gets the photo's own detail.
    void rebuild(const QImage &picture, const QSize &natural, TScaleMode mode, double scale, const QPoint &maxOffset,
                 qreal deviceRatio = 1);
    void clear();

    Kind kind() const { return m_kind; }
    // The device pixel ratio the copy was last asked for.
    qreal deviceRatio() const { return m_inputs.deviceRatio; }
    const QImage &image() const { return m_image; }
    void setMaker(Maker maker);

    // The pixel formats painting is fastest from; pictures are brought to one of them once.
    static QImage paintable(const QImage &picture);

private:
    bool buildScaled(const QImage &picture, const QSize &natural, double scale, const QPoint &maxOffset,
                     qreal deviceRatio);
    bool buildNaturalSize(const QImage &picture, const QSize &natural, const QPoint &maxOffset);

    struct Inputs
    {
        qint64 pictureKey = 0;
        QSize natural;
        TScaleMode mode = smScale;
        double scale = 0.0;
        bool scrolls = false;
        qreal deviceRatio = 1;
        bool operator==(const Inputs &) const = default;
    };

    Maker m_maker;
    QImage m_image;
    Kind m_kind = Kind::None;
    Inputs m_inputs;
    bool m_valid = false;
};
