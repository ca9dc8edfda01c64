#include "imageview/PhotoViewLoader.h"

#include <QTimer>

#include "imageview/TCustomFCImage.h"

PhotoViewLoader::PhotoViewLoader(TCustomFCImage *view, QObject *parent)
    : QObject(parent),
      m_view(view)
{
    connect(m_view, &TCustomFCImage::fullPictureNeeded, this, &PhotoViewLoader::scheduleFull);
}

PhotoStatus PhotoViewLoader::load(const QString &path)
{
    ++m_request;
    m_view->Progress(psStarting, 0, false, QRect(), QString());
    const PhotoStatus opened = m_decoder.open(path);
    DecodedPhoto photo;
    if (opened == PhotoStatus::Ok)
        // Bars shown for the previous photo go when this one is fitted or stretched. On a dense
        // screen the view has more pixels than logical ones, and the photo is decoded for those.
        photo = m_decoder.decodeForView(m_view->ClientSizeWithoutBars() * m_view->devicePixelRatioF());
    else
        photo.status = opened;
    // A photo that cannot be shown leaves an empty view, never the previous photo under the
    // new one's title.
    m_view->SetPicture(photo.image, photo.naturalSize);
    m_view->Progress(psEnding, 100, true, QRect(), QString());
    return photo.status;
}

PhotoStatus PhotoViewLoader::loadFull()
{
    if (m_decoder.status() != PhotoStatus::Ok || !m_view->HasPicture())
        return m_decoder.status();
    const DecodedPhoto photo = m_decoder.decodeFull();
    // A damaged photo's full decode is as damaged as its reduced one, and still sharper.
    if (photo.image.isNull()) {
        emit fullPictureFailed(photo.status);
        return photo.status;
    }
    m_view->SetFullPicture(photo.image);
    emit fullPictureShown();
    return photo.status;
}

void PhotoViewLoader::release()
{
    // A full decode still to come finds no photo and does nothing.
    m_decoder = PhotoDecoder();
    m_view->SetPicture(QImage(), QSize());
}

void PhotoViewLoader::scheduleFull()
{
    // After the next paint, so the reader sees the quick picture while the full one decodes.
    const quint64 request = m_request;
    QTimer::singleShot(0, this, [this, request] {
        if (request == m_request)
            loadFull();
    });
}
