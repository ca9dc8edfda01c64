#include "pages/BookPage.h"

#include <QDesktopServices>
#include <QWebEngineSettings>

#include "pages/PageRequestFilter.h"
#include "pages/WebLinkCatcher.h"

BookPage::BookPage(QWebEngineProfile *profile, const PageRequestFilter *filter, QObject *parent)
    : QWebEnginePage(profile, parent),
      m_filter(filter)
{
    QWebEngineSettings *config = settings();
    // Scripts that the program runs in its own world still run; the page's do not.
    config->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    config->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Turned off, this would also keep the pictures and sheets beside the page from loading:
    // PageRequestFilter is what keeps a page to the library's folder.
    config->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    config->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    config->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    config->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    config->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    config->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    config->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    config->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    config->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    config->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool BookPage::isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool BookPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked && isWebAddress(url)) {
        QDesktopServices::openUrl(url);
        return false;
    }
    // Only the program navigates the page itself (typed, as an address bar would); links,
    // forms, refreshes, history and reloads of the page's own making are refused.
    if (isMainFrame)
        return type == NavigationTypeTyped;
    // A frame inside the page may show the library's own files, nothing else.
    return url.scheme() == QLatin1String("about") || PageRequestFilter::isInsideFolder(url, m_filter->folder());
}

QWebEnginePage *BookPage::createWindow(WebWindowType)
{
    // Asked for by a click on a link that opens a new window: the catcher receives the link's
    // address, hands a web address to the browser, and goes.
    return new WebLinkCatcher(profile(), this);
}
