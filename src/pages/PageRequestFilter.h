#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class QUrl;

// Decides every request of a book page. Pages come from strangers: they may load the library's
// own files (pictures and style sheets beside the page, in any folder below it) and the
// generated sheet, and nothing else: no file elsewhere on the computer, no address that would
// leave the machine.
class PageRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    enum class Verdict { Allow, Block, RedirectToSheet };
    Q_ENUM(Verdict)

    explicit PageRequestFilter(QObject *parent = nullptr);

    // The library folder the pages are loaded from; until it is set no file is served.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // folder as setFolder keeps it: absolute, with links resolved.
    static Verdict verdict(const QUrl &url, const QString &folder);
    // True for a file URL naming a file (existing or not) inside folder once links and ".."
    // are resolved; a link that leads out of the folder does not count.
    static bool isInsideFolder(const QUrl &url, const QString &folder);
    // True for file:///c:/iframe.css in any letter case and with either kind of slash: where
    // a page's link to the sheet resolves to a file URL.
    static bool isOldSheetUrl(const QUrl &url);
    static QString resolvedFolder(const QString &folder);

private:
    QString m_folder;
};
