#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QWidget>

class PageReports;
class PageRequestFilter;
class QUrl;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class StyleSheetScheme;

// The reader's page display: an embedded web view that loads the library's empty page and
// receives one page's HTML appended to its body.
//
// The web engine starts with the view, which is made when the display is first shown or first
// navigates: a program that never opens a book starts no web engine process. Pages are shown
// safely (BookPage, PageRequestFilter) in a profile of their own that keeps nothing on disk.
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

    // Made at the first call if it does not exist yet: the web engine starts then.
    QWebEngineView *webView();
    bool hasWebView() const { return m_view != nullptr; }
    // How many navigations were asked for since the view was made.
    quint64 navigations() const { return m_load; }

    // The page shown in place of a missing empty page.
    static QString fallbackPage();

signals:
    // The top-level document of the latest navigation has been parsed (frames inside it do
    // not count); completions of navigations overtaken by a newer one are never reported.
    void documentComplete();
    // Everything inserted so far is in the document.
    void insertionComplete();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createView();
    void showFallback();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onReady(const QUrl &url);
    void onInserted(const QUrl &url);
    bool isLatest(const QUrl &url) const;

    QWebEngineProfile *m_profile = nullptr;
    StyleSheetScheme *m_scheme = nullptr;
    PageRequestFilter *m_filter = nullptr;
    PageReports *m_reports = nullptr;
    QWebEngineView *m_view = nullptr;
    QByteArray m_sheet;
    QColor m_pageColor;
    QString m_folder;        // of the page last navigated to
    quint64 m_load = 0;      // number of the latest navigation
    bool m_complete = false; // its document has been reported
    bool m_fallbackShown = false;
    QStringList m_waiting; // insertions asked for before the document was there
};
