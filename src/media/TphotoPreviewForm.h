#pragma once

#include "imageview/PhotoDecoder.h"
#include "widgets/ProgramWindow.h"

class IdListBox;
class PhotoMessage;
class PhotoViewLoader;
class QLabel;
class SlideShow;
class TFCImage;
class TitleListBox;

// The photo viewer: one photo of the library in the zoomable image view under its title, with
// enlarge, reduce and best fit, steps through the media browser's item list and a slide show
// that goes round it. Opened from a search hit it offers neither, since that list then has
// nothing to do with the photo. A photo that cannot be shown costs only that photo: the view
// says why, and stepping and the slide show go on.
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
    // What became of the last photo loaded, and the sentence shown for it (empty when shown).
    PhotoStatus photoStatus() const { return m_status; }
    QString photoMessage() const;

signals:
    // A photo was put into the view, or its message in its place.
    void photoLoaded(const QString &itemId, PhotoStatus status);

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    void connectClick(const char *name, void (TphotoPreviewForm::*handler)());
    // The four small buttons that work on the media browser's list.
    void showListButtons(bool shown);
    bool listButtonShown(const char *name) const;
    TitleListBox *browserTitles() const;
    IdListBox *browserIds() const;
    // Selects the row of the media browser's list, makes it current and shows it.
    void showRow(int row);
    void step(int (*nextRow)(int, int));
    void showTitle(const QString &title);
    void closeViewer();

    TFCImage *m_image = nullptr;
    QLabel *m_title = nullptr;
    PhotoMessage *m_message = nullptr;
    PhotoViewLoader *m_loader = nullptr;
    SlideShow *m_slideShow = nullptr;
    PhotoStatus m_status = PhotoStatus::Ok;
};
