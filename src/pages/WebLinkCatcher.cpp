/*
 * A hidden page takes a new window's first main-frame navigation, hands clicked web addresses to
 * the desktop, then deletes itself.
 */
#include "pages/WebLinkCatcher.h"

#include <QDesktopServices>
#include <QWebEngineSettings>

#include "pages/BookPage.h"

WebLinkCatcher::WebLinkCatcher(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool WebLinkCatcher::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    if (type == NavigationTypeLinkClicked && BookPage::isWebAddress(url))
        QDesktopServices::openUrl(url);
    // Deleted later rather than now, since the engine is still inside this call.
    deleteLater();
    return false;
}
