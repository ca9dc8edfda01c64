#include "imageview/TFCImage.h"

TFCImage::TFCImage(QWidget *parent)
    : TCustomFCImage(parent)
{
}

// Numbers outside an enumeration come from a damaged layout; they leave the property as it was.

void TFCImage::setScaleModeValue(int mode)
{
    if (mode >= smNormal && mode <= smResize)
        SetScaleMode(TScaleMode(mode));
}

void TFCImage::setImageAlignmentValue(int alignment)
{
    if (alignment >= iaTopLeft && alignment <= iaTopRight)
        SetImageAlignment(TImageAlignment(alignment));
}

void TFCImage::setBorderStyleValue(int style)
{
    if (style == bsNone || style == bsSingle)
        SetBorderStyle(TBorderStyle(style));
}
