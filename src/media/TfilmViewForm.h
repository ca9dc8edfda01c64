#pragma once

#include "widgets/ProgramWindow.h"

class MediaPlayerView;
class NumberRunLabel;

// The film and sound player: the item of currentItemId, of the kind mediaKind names, plays as
// soon as the window is shown, inside JvPanel2 with a margin of 10 pixels. The picture buttons
// play, pause and jump 30 seconds either way; back and home stop the playback first. An item
// that cannot be played says so in the player's own area and leaves the window usable.
class TfilmViewForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TfilmViewForm(ProgramContext &context);

    // Runs every time the window is shown: the player takes its skin then, not at activation.
    void FormShow();
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *event) override;

    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void home_iconClick() override;

    // The file last handed to the player as the library names it, with backslashes only.
    const QString &mediaFilePath() const { return m_mediaFilePath; }
    MediaPlayerView *player() const { return m_player; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void layOutPlayer();
    void loadItem();

    MediaPlayerView *m_player = nullptr;
    NumberRunLabel *m_title = nullptr;
    QString m_mediaFilePath;
};
