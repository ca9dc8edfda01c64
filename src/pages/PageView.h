#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QWidget>

#include "logic/FindSteps.h"

class PageEngine;
class QLabel;
class QTimer;

// The reader's page display: the library's empty page with one page's HTML appended to its
// body, shown by the web engine.
//
// The engine is made when the display is first shown or first navigates, from a module loaded
// then (PageEngineLoader): a program that never opens a book neither loads the web engine's
// libraries nor starts its processes. Should the module fail to load, the display says so in
// place of the page.
class PageView : public QWidget
{
    Q_OBJECT

public:
    explicit PageView(const QString &objectName, QWidget *parent = nullptr);
    ~PageView() override;

    // Loads a local file, written with "/" or "\" and in any letter case. A file that is
    // missing, unreadable or fails to load is replaced by a built-in empty page in the same
    // folder, so a page can still be shown. Files that pages load are served from that
    // folder and the folders below it only.
    void navigate(const QString &path);
    // Appends html at the end of the body of the document of the latest navigation, once its
    // own parser has built it; a later navigation drops what has not been inserted yet.
    void insertBeforeEnd(const QString &html);
    // Reads document.body.innerHTML; the answer arrives later, on the event loop.
    void bodyHtml(const std::function<void(const QString &)> &callback);
    // Runs script in the program's own script world of the document shown (the page's own
    // scripts do not run); the answer arrives later, on the event loop.
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &callback);

    // The generated sheet that pages link as "c:/iframe.css": Windows-1256 bytes.
    void setPageStyleSheet(const QByteArray &sheet);
    // The colour shown where no page covers the view.
    void setPageColor(const QColor &color);

    // The title of the page shown: what a screen reader names the page by, the view's own
    // accessible name while there is none.
    void setPageTitle(const QString &title);

    // The text size, in percent of the page's own (TextZoom's steps); kept across navigations.
    int textSize() const { return m_textSize; }
    void setTextSize(int percent);
    // A size the reader chose: applied, shown briefly over the page in Persian digits and
    // reported through textSizeChanged. Ctrl+wheel over the page changes it a step a notch.
    void changeTextSize(int percent);
    // The size shown over the page; hidden again after a moment.
    QLabel *textSizeBadge() const { return m_badge; }

    // Finds phrase in the page shown as the search window finds (PageFind), marks every hit
    // and makes the first one current; an empty phrase takes the marks away. The result comes
    // through foundChanged. Steps go round from the last hit to the first and back.
    void find(const QString &phrase);
    void findNext();
    void findPrevious();
    // Takes the find's marks away; the search window's marks stay.
    void clearFind();

    // The engine's widget, made at the first call if it does not exist yet; nullptr when the
    // engine could not be loaded.
    QWidget *engineWidget();
    bool hasEngine() const { return m_engine != nullptr; }
    // How many navigations were asked for since the view was made.
    quint64 navigations() const { return m_navigations; }

signals:
    // The top-level document of the latest navigation has been parsed (frames inside it do
    // not count); completions of navigations overtaken by a newer one are never reported.
    void documentComplete();
    // Everything inserted so far is in the document.
    void insertionComplete();
    // The reader changed the text size (keys or wheel).
    void textSizeChanged(int percent);
    // A find's hits were marked, or the current hit moved: current from 0, -1 for none.
    void foundChanged(int current, int count);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PageEngine *engine();
    void showLoadFailure(const QString &why);
    void placeBadge();
    void nameEngineWidget();
    void markFound(quint64 request, const QStringList &texts);
    void showCurrentHit();

    PageEngine *m_engine = nullptr; // owned through its widget, a child of this view
    QLabel *m_failure = nullptr;
    QByteArray m_sheet;
    QColor m_pageColor;
    QString m_pageTitle;
    quint64 m_navigations = 0;

    int m_textSize = 100;
    int m_wheelRest = 0; // eighths of a degree short of a notch
    QLabel *m_badge = nullptr;
    QTimer *m_badgeTimer = nullptr;

    QString m_phrase;
    quint64 m_findRequest = 0; // a find's answer is applied only if no later find was asked for
    bool m_findPending = false;
    int m_stepsWaiting = 0; // steps asked for while the hits were being found
    FindSteps m_steps;
};
