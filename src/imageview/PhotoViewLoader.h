#pragma once

#include <QObject>

#include "imageview/PhotoDecoder.h"

class TCustomFCImage;

// Puts photo files into an image view the quick way: decoded at the size the view needs
// first, the full picture only once the view asks for it (a zoom past that size), so a
// photo shows at once and only one full-size copy is ever held, and none once released.
class PhotoViewLoader : public QObject
{
    Q_OBJECT
public:
    explicit PhotoViewLoader(TCustomFCImage *view, QObject *parent = nullptr);

    // Shows the photo, or an empty view and the reason it could not; a damaged photo shows
    // what could be read of it. What the full decode later finds is reported by
    // fullPictureFailed, the reduced picture staying on show.
    PhotoStatus load(const QString &path);
    // The full picture at once, as when the view asked for it.
    PhotoStatus loadFull();
    // Empties the view and forgets the photo, so no copy of it is held until the next load.
    void release();

signals:
    void fullPictureShown();
    void fullPictureFailed(PhotoStatus status);

private:
    void scheduleFull();

    TCustomFCImage *m_view;
    PhotoDecoder m_decoder;
    // A full decode scheduled for an earlier photo is dropped when it comes due.
    quint64 m_request = 0;
};
