#include "media/TphotoPreviewForm.h"

#include "skin/WindowLayouts.h"

#include <QHideEvent>
#include <QKeyEvent>

#include "imageview/PhotoViewLoader.h"
#include "imageview/TFCImage.h"
#include "logic/SlideShow.h"
#include "media/MediaPoster.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
#include "store/RowId.h"
#include "widgets/ItemStepper.h"
#include "widgets/Navigator.h"
#include "widgets/NumberRunLabel.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/RightAnchoredTitle.h"
#include "widgets/SkinApplier.h"

namespace {

const char *const listButtons[] = {"Image2", "Image7", "Image8", "Image9"};

// Cut to the room over the photo, as far as the window's edge.
constexpr RightAnchoredTitle photoTitle{0, true, RightAnchoredTitle::Height::AtLeastText};

// A missing file reads as it does for a film or a sound; the rest is the decoder's to say.
QString sentenceFor(PhotoStatus status)
{
    return status == PhotoStatus::Missing ? MediaPoster::missingFileMessage : PhotoDecoder::message(status);
}

// The name a librarian looks for, as the library's folders hold it.
QString libraryFileName(const MediaItemRecord &photo)
{
    return LibraryPaths::mediaFileInLibrary(MediaKind::Photo, photo.subjectId, photo.id, photo.extension);
}

} // namespace

TphotoPreviewForm::TphotoPreviewForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::photoPreviewForm(), true)
{
    build();
    m_title = control<NumberRunLabel>(QStringLiteral("title_label"));
    m_title->setContentsMargins(0, 0, 0, 0);
    m_title->setText(QStringLiteral("عنوان عكس"));
    m_poster = new MediaPoster(m_image->parentWidget());
    m_poster->setObjectName(QStringLiteral("poster"));
    m_poster->cover(m_image, [view = m_image] { return view->ClientRect(); });
    m_poster->hide();
    m_loader = new PhotoViewLoader(m_image, this);
    connect(m_loader, &PhotoViewLoader::fullPictureFailed, this,
            [this](PhotoStatus status) { guarded([this, status] { fullPictureFailed(status); }); });
    m_slideShow = new SlideShow(this);
    onSignal(m_slideShow, &SlideShow::tick, &TphotoPreviewForm::Timer1Timer);

    onClick("Image2", &TphotoPreviewForm::Image2Click);
    onClick("Image3", &TphotoPreviewForm::Image3Click);
    onClick("Image4", &TphotoPreviewForm::Image4Click);
    onClick("Image5", &TphotoPreviewForm::Image5Click);
    onClick("Image6", &TphotoPreviewForm::Image6Click);
    onClick("Image7", &TphotoPreviewForm::Image7Click);
    onClick("Image8", &TphotoPreviewForm::Image8Click);
    onClick("Image9", &TphotoPreviewForm::Image9Click);
    // Keys come to the window itself rather than to the first picture button, so Space runs
    // the slide show until the reader moves to a button with Tab.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
}

QWidget *TphotoPreviewForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind != u"TFCImage")
        return nullptr;
    m_image = new TFCImage(parent);
    m_image->SetScaleMode(smStretch);
    m_image->SetScale(1.0);
    m_image->SetImageAlignment(iaCenter);
    m_image->SetBorderStyle(bsNone);
    m_image->SetTransparent(true);
    m_image->SetColor(Qt::black);
    // Without the focus the view's own arrow and keypad keys never act; the window's do.
    m_image->SetTabStop(false);
    return m_image;
}

void TphotoPreviewForm::hideEvent(QHideEvent *event)
{
    ProgramWindow::hideEvent(event);
    // A zoomed photo holds hundreds of megabytes. Every showing loads the photo again in
    // FormActivate; a minimised program is not a hidden viewer.
    if (!event->spontaneous())
        m_loader->release();
}

void TphotoPreviewForm::FormActivate()
{
    // Before the skin: a button hidden now takes no skin picture.
    showListButtons(context().nav.viewOrigin != ViewOrigin::Search);
    context().skin->load(this);
    copyProgramFont();
    m_image->SetScaleMode(smStretch);
    loadImage();
    if (!focusWidget() || qobject_cast<PictureControl *>(focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void TphotoPreviewForm::FormClose()
{
    // However the viewer is left, it is opened again without a slide show.
    m_slideShow->stop();
}

void TphotoPreviewForm::showListButtons(bool shown)
{
    for (const char *name : listButtons)
        picture(QString::fromLatin1(name))->setVisible(shown);
}

bool TphotoPreviewForm::listButtonShown(const char *name) const
{
    return !picture(QString::fromLatin1(name))->isHidden();
}

void TphotoPreviewForm::loadImage()
{
    const std::optional<qint64> id = rowId(context().nav.currentItemId);
    const std::optional<MediaItemRecord> row =
        id ? MediaQueries::item(context().library(), MediaKind::Photo, *id) : std::nullopt;
    const QString title = row ? row->title : QString();
    photoTitle.show(m_title, title);
    m_image->Zoom(zkFit);
    m_image->SetColor(Qt::white);

    QString message;
    QString file;
    if (!row) {
        m_status = m_loader->load(QString());
        message = MediaPoster::noItemMessage;
    } else if (!row->hasExtension) {
        m_loader->load(QString());
        m_status = PhotoStatus::NoDecoder;
        message = MediaPoster::noExtensionMessage;
        file = libraryFileName(*row);
    } else {
        const QString baseDir = context().skin->skinBaseDir();
        m_status =
            m_loader->load(LibraryPaths::mediaFile(baseDir, MediaKind::Photo, row->subjectId, row->id, row->extension));
        if (m_status != PhotoStatus::Ok) {
            message = sentenceFor(m_status);
            file = libraryFileName(*row);
        }
    }
    showMessage(title, message, file);
    m_image->Zoom(zkFit);
    emit photoLoaded(context().nav.currentItemId, m_status);
}

QString TphotoPreviewForm::photoMessage() const
{
    return m_poster->isHidden() ? QString() : m_poster->message();
}

void TphotoPreviewForm::showMessage(const QString &title, const QString &message, const QString &file)
{
    m_poster->setTitle(title);
    m_poster->setMessage(message, file);
    m_poster->setPlacement(m_image->HasPicture() ? MediaPoster::Placement::OverPicture
                                                 : MediaPoster::Placement::InsteadOfPicture);
    m_poster->setVisible(!message.isEmpty());
    if (!message.isEmpty())
        m_poster->raise();
}

void TphotoPreviewForm::fullPictureFailed(PhotoStatus status)
{
    // The reduced picture stays, enlarged; the reader is told why it is not sharper, after
    // what was already said of the photo.
    const QString said = photoMessage();
    const QString sentence = PhotoDecoder::fullPictureMessage(status);
    showMessage(m_poster->title(), said.isEmpty() ? sentence : said + u'\n' + sentence, m_poster->detail());
}

void TphotoPreviewForm::Image3Click()
{
    m_image->SetScaleMode(smScale);
    m_image->Zoom(zkIn);
}

void TphotoPreviewForm::Image4Click()
{
    m_image->SetScaleMode(smScale);
    m_image->Zoom(zkOut);
}

void TphotoPreviewForm::Image5Click()
{
    m_image->Zoom(zkFit);
}

void TphotoPreviewForm::Image2Click()
{
    m_image->Zoom(zkFit);
    m_image->SetScaleMode(smStretch);
    m_slideShow->toggle();
}

void TphotoPreviewForm::Image9Click()
{
    m_slideShow->stop();
}

void TphotoPreviewForm::Image7Click()
{
    step(&ItemStepper::selectNextItem);
}

void TphotoPreviewForm::Image8Click()
{
    step(&ItemStepper::selectPreviousItem);
}

void TphotoPreviewForm::step(bool (ItemStepper::*select)())
{
    m_image->Zoom(zkFit);
    m_image->SetScaleMode(smStretch);
    showStep(select);
}

void TphotoPreviewForm::Timer1Timer()
{
    showStep(&ItemStepper::selectNextItemRound);
}

void TphotoPreviewForm::showStep(bool (ItemStepper::*select)())
{
    // The browser makes the item it selects the current one.
    ItemStepper *items = context().mediaItems;
    if (items && (items->*select)())
        loadImage();
}

void TphotoPreviewForm::Image6Click()
{
    // Where back leads is read before the viewer goes: leaving it may change the origin.
    ProgramWindow *origin =
        context().nav.viewOrigin == ViewOrigin::Search ? context().windows.searchForm : context().windows.galleryForm;
    closeViewer();
    context().navigator->reopen(origin);
}

void TphotoPreviewForm::home_iconClick()
{
    closeViewer();
    context().navigator->close(context().windows.galleryForm);
}

void TphotoPreviewForm::closeViewer()
{
    m_slideShow->stop();
    context().navigator->close(this);
}

bool TphotoPreviewForm::FormKeyDown(QKeyEvent *event)
{
    // The keys do what the buttons do, and only what a button on show would do: opened from a
    // search hit there is no stepping and no slide show.
    const auto press = [this](const char *button, void (TphotoPreviewForm::*handler)()) {
        if (listButtonShown(button))
            (this->*handler)();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        closeViewer();
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return press("Image7", &TphotoPreviewForm::Image7Click);
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        return press("Image8", &TphotoPreviewForm::Image8Click);
    case Qt::Key_Space:
        // A button reached with Tab keeps Space for itself.
        if (qobject_cast<PictureControl *>(focusWidget()))
            return false;
        return press("Image2", &TphotoPreviewForm::Image2Click);
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Image3Click();
        return true;
    case Qt::Key_Minus:
        Image4Click();
        return true;
    case Qt::Key_Asterisk:
        Image5Click();
        return true;
    default:
        return false;
    }
}
