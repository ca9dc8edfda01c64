#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "imageview/DisplayCopy.h"
#include "imageview/ImageViewTypes.h"

class QScrollBar;

// The zoomable image view: one picture shown at its natural size, stretched, at a free scale
// changed in steps, or fitted, with its own scroll bars, mouse panning, Ctrl+click zoom and the
// arrow and keypad keys while it has the focus. It reports every change of its scale and of
// its scroll position.
//
// The picture may be handed over reduced (decoded at about the view's size) together with its
// natural size; all geometry works in natural pixels. When the display needs more detail than
// the reduced picture has, the view asks once for the full picture (fullPictureNeeded) and
// takes it through SetFullPicture without any change of scale or position.
class TCustomFCImage : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomFCImage(QWidget *parent = nullptr);
    ~TCustomFCImage() override;

    // The pixels held: the picture, or a reduced decode of it.
    const QImage &Picture() const { return m_picture; }
    // The picture's natural size; empty when no picture is loaded.
    QSize PictureSize() const { return m_naturalSize; }
    bool HasPicture() const { return !m_naturalSize.isEmpty(); }
    void SetPicture(const QImage &picture);
    void SetPicture(const QImage &picture, const QSize &naturalSize);
    // A sharper decode of the picture already shown (same natural size).
    void SetFullPicture(const QImage &picture);

    bool HideScrollBars() const { return m_hideScrollBars; }
    void SetHideScrollBars(bool hide);
    TScaleMode ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(TScaleMode mode);
    double Scale() const { return m_scale; }
    void SetScale(double value);
    bool LockScale() const { return m_lockScale; }
    void SetLockScale(bool lock) { m_lockScale = lock; }
    QStringList StandardScales() const { return m_standardScales; }
    // Throws ScaleValueError, keeping the old list, when an entry is not a number.
    void SetStandardScales(const QStringList &scales);
    TImageAlignment ImageAlignment() const { return m_alignment; }
    void SetImageAlignment(TImageAlignment alignment);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool IncrementalDisplay() const { return m_incrementalDisplay; }
    void SetIncrementalDisplay(bool on) { m_incrementalDisplay = on; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop);
    // While a window is being designed the view leaves its mouse presses to the designer.
    bool DesignMode() const { return m_designMode; }
    void SetDesignMode(bool on) { m_designMode = on; }

    QPoint Offset() const { return m_offset; }
    QPoint MaxOffset() const { return m_maxOffset; }
    QPoint AlignedOffset() const;
    double FitScale() const;
    QPoint ViewCenter() const;

    // x, y: a point of the displayed picture to bring to the centre; -1 for the view centre.
    void Zoom(TZoomKind kind, int x = -1, int y = -1);
    void ScrollTo(const QPoint &p);
    void CenterAt(const QPoint &p);

    // Client rectangles map to the picture as painting maps them.
    QRect SourceRect(const QRect &r) const;
    QRect DestRect() const;

    // The area inside the border and the scroll bars, in the widget's coordinates.
    QRect ClientRect() const;
    QSize ClientSize() const { return ClientRect().size(); }
    // The client area as it is when neither bar shows: what a picture that fits has.
    QSize ClientSizeWithoutBars() const;
    DisplayCopy::Kind DisplayCopyKind() const { return m_copy.kind(); }
    void SetDisplayCopyMaker(DisplayCopy::Maker maker);
    int CursorId() const { return m_cursorId; }
    bool IsPanning() const { return m_panning; }
    QScrollBar *HorizontalScrollBar() const { return m_hBar; }
    QScrollBar *VerticalScrollBar() const { return m_vBar; }

    // A decoder's progress: repaints at once when asked and IncrementalDisplay is on, then
    // passes the report on through OnProgress.
    virtual void Progress(TProgressStage stage, int percentDone, bool redrawNow, const QRect &rect,
                          const QString &message);

    QSize sizeHint() const override { return QSize(192, 192); }

signals:
    void OnScaleChange();
    void OnOffsetChange();
    void OnProgress(TProgressStage stage, int percentDone, bool redrawNow, const QRect &rect, const QString &message);
    // Mouse reports in client coordinates: presses and releases after the view's own
    // handling, moves before it.
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, const QPoint &position);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    void OnClick();
    void OnDblClick();
    // The picture held is coarser than the display needs; raised once per picture.
    void fullPictureNeeded();

protected:
    virtual void PictureChanged();
    virtual void DoScaleChange();
    virtual void DoOffsetChange();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void UpdateMaxOffset();
    void SetMaxOffset(const QPoint &p);
    void UpdateScrollBars();
    void UpdateScrollPos();
    void EraseBackground();
    void RebuildCopy();
    void UpdateCursor(Qt::KeyboardModifiers modifiers);

    void updateBar(QScrollBar *bar, int maxOffset, int displayed, int client, int offset, int &pageStep);
    void layoutBars();
    void clientSizeMaybeChanged();
    void clientResized();
    void scrollRequest(Qt::Orientation orientation, ScrollRequest request);
    void barAction(Qt::Orientation orientation, int action);
    void paintClientRect(QPainter &painter, const QRect &r);
    void checkDetail();
    QPoint clientPosition(const QPoint &widgetPosition) const;
    int frameWidth() const;
    bool rightToLeft() const;

    QImage m_picture;
    QSize m_naturalSize;
    DisplayCopy m_copy;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    QTimer m_detailCheck;
    QStringList m_standardScales;
    QColor m_color;
    QPoint m_offset;
    QPoint m_maxOffset;
    QPoint m_lastMouse;
    QSize m_lastClientSize;
    double m_scale = 1.0;
    TScaleMode m_scaleMode = smScale;
    TImageAlignment m_alignment = iaTopLeft;
    TBorderStyle m_borderStyle = bsSingle;
    int m_hPageStep = 0;
    int m_vPageStep = 0;
    int m_cursorId = 0;
    int m_resizeDepth = 0;
    bool m_hideScrollBars = true;
    bool m_lockScale = false;
    bool m_incrementalDisplay = false;
    bool m_transparent = false;
    bool m_tabStop = false;
    bool m_designMode = false;
    bool m_panning = false;
    bool m_pressedInside = false;
    bool m_drawing = false;
    bool m_inPictureChanged = false;
    bool m_fullRequested = false;
    bool m_hBarShown = false;
    bool m_vBarShown = false;
};
