#pragma once

#include "imageview/TCustomFCImage.h"

// The image view as windows and skins use it: the same control with its properties published,
// so that a window layout or a test can set them by name.
class TFCImage : public TCustomFCImage
{
    Q_OBJECT
    Q_PROPERTY(bool HideScrollBars READ HideScrollBars WRITE SetHideScrollBars)
    Q_PROPERTY(int ScaleMode READ scaleModeValue WRITE setScaleModeValue)
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
    Q_PROPERTY(bool LockScale READ LockScale WRITE SetLockScale)
    Q_PROPERTY(QStringList StandardScales READ StandardScales WRITE SetStandardScales)
    Q_PROPERTY(int ImageAlignment READ imageAlignmentValue WRITE setImageAlignmentValue)
    Q_PROPERTY(int BorderStyle READ borderStyleValue WRITE setBorderStyleValue)
    Q_PROPERTY(bool IncrementalDisplay READ IncrementalDisplay WRITE SetIncrementalDisplay)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TFCImage(QWidget *parent = nullptr);

private:
    // Stored layouts keep the enumerations as their numbers 0 to 3.
    int scaleModeValue() const { return ScaleMode(); }
    void setScaleModeValue(int mode);
    int imageAlignmentValue() const { return ImageAlignment(); }
    void setImageAlignmentValue(int alignment);
    int borderStyleValue() const { return BorderStyle(); }
    void setBorderStyleValue(int style);
};
