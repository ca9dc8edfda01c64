#pragma once

#include <QWebEnginePage>

// Stands in for the new window that a link with a target such as "_blank" asks for. It is
// never shown: the address the link leads to opens in the user's browser when it is a web
// address, and is dropped otherwise.
class WebLinkCatcher : public QWebEnginePage
{
    Q_OBJECT

public:
    WebLinkCatcher(QWebEngineProfile *profile, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
