#pragma once

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QWidget>

#include "pages/PageEngine.h"

class PageReports;
class PageRequestFilter;
class QUrl;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class StyleSheetScheme;

// The page engine: an embedded web view that loads the library's empty page and receives one
// page's HTML appended to its body. Pages are shown safely (BookPage, PageRequestFilter) in a
// profile of their own that keeps nothing on disk.
class WebPageView : public QWidget, public PageEngine
{
    Q_OBJECT

public:
    WebPageView(const QString &objectName, QWidget *parent, const PageEngine::Events &events);
    ~WebPageView() override;

    QWidget *widget() override { return this; }
    // A file that is missing, unreadable or fails to load is replaced by a built-in empty page
    // in the same folder, so a page can still be shown. Files that pages load are served from
    // that folder and the folders below it only.
    void navigate(const QString &file) override;
    // Appends html at the end of the body of the document of the latest navigation, once its
    // own parser has built it; a later navigation drops what has not been inserted yet.
    void insertBeforeEnd(const QString &html) override;
    // Runs script in the program's own script world of the document shown (the page's own
    // scripts do not run).
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &callback) override;
    // Windows-1256 bytes, served for "c:/iframe.css".
    void setPageStyleSheet(const QByteArray &sheet) override;
    void setPageColor(const QColor &color) override;
    void setZoomFactor(double factor) override;
    void findTexts(const std::function<void(const QStringList &)> &callback) override;
    void markFound(const QList<FoundMark> &marks) override;
    void showFound(int hit) override;
    void clearFound() override;

    // The page shown in place of a missing empty page.
    static QString fallbackPage();

private:
    void showFallback();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onReady(const QUrl &url);
    void onInserted(const QUrl &url);
    bool isLatest(const QUrl &url) const;

    PageEngine::Events m_events;
    QWebEngineProfile *m_profile = nullptr;
    StyleSheetScheme *m_scheme = nullptr;
    PageRequestFilter *m_filter = nullptr;
    PageReports *m_reports = nullptr;
    QWebEngineView *m_view = nullptr;
    QString m_folder; // of the page last navigated to
    double m_zoom = 1.0;
    quint64 m_load = 0;      // number of the latest navigation
    bool m_complete = false; // its document has been reported
    bool m_fallbackShown = false;
    QStringList m_waiting; // insertions asked for before the document was there
};
