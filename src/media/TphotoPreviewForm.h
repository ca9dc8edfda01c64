#pragma once

#include "imageview/PhotoDecoder.h"
#include "widgets/ProgramWindow.h"

class ItemStepper;
class MediaPoster;
class NumberRunLabel;
class PhotoViewLoader;
class SlideShow;
class TFCImage;

// The photo viewer: one photo of the library in the zoomable image view under its title, with
// enlarge, reduce and best fit, steps through the media browser's item list and a slide show
// that goes round it. Opened from a search hit it offers neither, since that list then has
// nothing to do with the photo. A photo that cannot be shown costs only that photo: the view
// says why, as the player does, and stepping and the slide show go on. Hidden, the viewer
// holds no copy of its photo.
class TphotoPreviewForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TphotoPreviewForm(ProgramContext &context);

    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *event) override;
    void loadImage();

    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void Timer1Timer();
    void home_iconClick() override;

    TFCImage *imageView() const { return m_image; }
    SlideShow *slideShow() const { return m_slideShow; }
    // What became of the last photo loaded, and the sentence shown about it (empty when the
    // photo shows whole).
    PhotoStatus photoStatus() const { return m_status; }
    QString photoMessage() const;
    MediaPoster *poster() const { return m_poster; }

signals:
    // A photo was put into the view, or its message in its place.
    void photoLoaded(const QString &itemId, PhotoStatus status);

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The four small buttons that work on the media browser's list.
    void showListButtons(bool shown);
    bool listButtonShown(const char *name) const;
    // A step of the buttons, which fits the photo to the view first, and of any kind: the
    // media browser selects the item and the viewer shows it if it moved.
    void step(bool (ItemStepper::*select)());
    void showStep(bool (ItemStepper::*select)());
    // message empty: the photo shows whole. Over a photo shown in part the message stands
    // in a band; otherwise the poster takes the view's place.
    void showMessage(const QString &title, const QString &message, const QString &file);
    void fullPictureFailed(PhotoStatus status);
    void closeViewer();

    TFCImage *m_image = nullptr;
    NumberRunLabel *m_title = nullptr;
    MediaPoster *m_poster = nullptr;
    PhotoViewLoader *m_loader = nullptr;
    SlideShow *m_slideShow = nullptr;
    PhotoStatus m_status = PhotoStatus::Ok;
};
