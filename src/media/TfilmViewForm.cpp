#include "media/TfilmViewForm.h"

#include "skin/WindowLayouts.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "logic/PlaybackSteps.h"
#include "media/MediaPlayerView.h"
#include "media/MediaPoster.h"
#include "store/Library.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
#include "store/RowId.h"
#include "widgets/Navigator.h"
#include "widgets/NumberRunLabel.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/RightAnchoredTitle.h"
#include "widgets/SkinApplier.h"
#include "widgets/WindowButtons.h"

namespace {

constexpr int kPlayerMargin = 10;
const QString designTitle = QStringLiteral("عنوان فيلم / صوت");
// The title grows leftwards no further than the player's own left edge.
constexpr RightAnchoredTitle playerTitle{kPlayerMargin, false, RightAnchoredTitle::Height::Kept};

} // namespace

TfilmViewForm::TfilmViewForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::filmViewForm(), true)
{
    build();
    m_title = control<NumberRunLabel>(QStringLiteral("title_label"));
    m_title->setText(designTitle);
    onClick("Image2", &TfilmViewForm::Image2Click);
    onClick("Image3", &TfilmViewForm::Image3Click);
    onClick("Image4", &TfilmViewForm::Image4Click);
    onClick("Image5", &TfilmViewForm::Image5Click);
    onClick("Image6", &TfilmViewForm::Image6Click);
}

QWidget *TfilmViewForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind != u"TWindowsMediaPlayer")
        return nullptr;
    m_player = new MediaPlayerView(parent);
    return m_player;
}

void TfilmViewForm::showEvent(QShowEvent *event)
{
    ProgramWindow::showEvent(event);
    // Coming back from a minimised program is not a showing of the player.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TfilmViewForm::hideEvent(QHideEvent *event)
{
    ProgramWindow::hideEvent(event);
    // However the window goes (back, home, the platform's close), the playing goes with it.
    if (!event->spontaneous())
        m_player->stop();
}

void TfilmViewForm::FormShow()
{
    context().skin->load(this);
    copyProgramFont();
    loadItem();
    layOutPlayer();
    m_player->setFocus();
    m_player->play();
}

void TfilmViewForm::loadItem()
{
    const NavigationState &nav = context().nav;
    const MediaKind kind = nav.mediaKind;
    const std::optional<qint64> itemId = rowId(nav.currentItemId);
    std::optional<MediaItemRecord> item;
    if ((kind == MediaKind::Film || kind == MediaKind::Sound) && itemId)
        item = MediaQueries::item(context().library(), kind, *itemId);
    const QString title = item ? item->title : QString();
    playerTitle.show(m_title, title);
    if (!item) {
        m_mediaFilePath.clear();
        m_player->showProblem(title, MediaPoster::noItemMessage);
        return;
    }
    if (!item->hasExtension) {
        // Without its extension the file has no name to look for.
        m_mediaFilePath.clear();
        m_player->showProblem(title, MediaPoster::noExtensionMessage,
                              LibraryPaths::mediaFileInLibrary(kind, item->subjectId, item->id, QString()));
        return;
    }
    const QString baseDir = context().skin->skinBaseDir();
    m_mediaFilePath = LibraryPaths::mediaFileAsWritten(baseDir, kind, item->subjectId, item->id, item->extension);
    const QString file = LibraryPaths::resolve(m_mediaFilePath);
    const QString fileInLibrary = LibraryPaths::mediaFileInLibrary(kind, item->subjectId, item->id, item->extension);
    // A missing file is the player's to find and say. One that is there but no regular file (a
    // FIFO, a device) the player would open and wait on: it is taken as missing here, and said.
    const LibraryFile::State state = LibraryFile::inspect(file, LibraryFile::Kind::Media).state;
    if (state != LibraryFile::State::Missing && !LibraryFile::usable(file, LibraryFile::Kind::Media)) {
        m_player->showProblem(title, MediaPoster::missingFileMessage, fileInLibrary);
        return;
    }
    m_player->open(file, title, kind == MediaKind::Sound, fileInLibrary);
}

void TfilmViewForm::layOutPlayer()
{
    const QWidget *panel = component(QStringLiteral("JvPanel2"));
    m_player->setGeometry(kPlayerMargin, kPlayerMargin, std::max(0, panel->width() - 2 * kPlayerMargin),
                          std::max(0, panel->height() - 2 * kPlayerMargin));
}

void TfilmViewForm::FormClose()
{
    m_player->stop();
}

bool TfilmViewForm::FormKeyDown(QKeyEvent *event)
{
    const PlaybackSteps::Command command =
        PlaybackSteps::commandForKey(event->key(), event->modifiers(), m_player->layoutDirection());
    // A picture button that has the focus is pressed with Space, as everywhere in the program.
    const auto *focused = qobject_cast<const PictureControl *>(focusWidget());
    if (command == PlaybackSteps::Command::PlayPause && focused && focused->isButton())
        return false;
    return m_player->perform(command);
}

void TfilmViewForm::Image2Click()
{
    m_player->play();
}

void TfilmViewForm::Image3Click()
{
    m_player->pause();
}

void TfilmViewForm::Image4Click()
{
    m_player->jump(PlaybackSteps::kJumpMs);
}

void TfilmViewForm::Image5Click()
{
    m_player->jump(-PlaybackSteps::kJumpMs);
}

void TfilmViewForm::Image6Click()
{
    Navigator *navigator = context().navigator;
    m_player->stop();
    navigator->close(this);
    ProgramWindow *back =
        context().nav.viewOrigin == ViewOrigin::Search ? context().windows.searchForm : context().windows.galleryForm;
    navigator->reopen(back);
}

void TfilmViewForm::home_iconClick()
{
    Navigator *navigator = context().navigator;
    m_player->stop();
    navigator->close(this);
    navigator->close(context().windows.galleryForm);
}
