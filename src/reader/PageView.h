#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QWebEngineLoadingInfo;
class QWebEngineView;

// The reader's page display: an embedded web view that loads the library's empty page and
// receives one page's HTML appended to its body.
class PageView : public QWidget
{
    Q_OBJECT

public:
    explicit PageView(const QString &objectName, QWidget *parent = nullptr);

    // Loads a local file, written with "/" or "\" and in any letter case. A file that is
    // missing, unreadable or fails to load is replaced by a built-in empty page in the same
    // folder, so a page can still be shown.
    void navigate(const QString &path);
    // Appends html at the end of the document's body (creating a body if the document
    // has none).
    void insertBeforeEnd(const QString &html);
    // Reads document.body.innerHTML; the answer arrives later, on the event loop.
    void bodyHtml(const std::function<void(const QString &)> &callback) const;

    QWebEngineView *webView() const { return m_view; }

    // The script that insertBeforeEnd runs: html travels as a JSON string literal.
    static QString insertScript(const QString &html);
    // The page shown in place of a missing empty page.
    static QString fallbackPage();

signals:
    // The top-level document has finished loading (frames inside it do not count).
    void documentComplete();

private:
    void showFallback();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);

    // The network error code of a load cancelled because another one began.
    static constexpr int kAbortedError = -3;

    QWebEngineView *m_view;
    QString m_folder; // of the page last navigated to
    bool m_fallbackShown = false;
};
