/*
 * Redirects web engine requests for the local file URL of the old sheet path to
 * StyleSheetScheme::sheetUrl(), and leaves every other request untouched.
 */
#include "StyleSheetInterceptor.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

#include "StyleSheetScheme.h"

StyleSheetInterceptor::StyleSheetInterceptor(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void StyleSheetInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (isOldSheetUrl(info.requestUrl()))
        info.redirect(StyleSheetScheme::sheetUrl());
}

bool StyleSheetInterceptor::isOldSheetUrl(const QUrl &url)
{
    // A file URL with a host names another machine, not the local drive path.
    if (url.scheme() != QLatin1String("file") || !url.host().isEmpty())
        return false;
    QString path = url.path();
    path.replace(u'\\', u'/');
    return path.compare(QLatin1String("/c:/iframe.css"), Qt::CaseInsensitive) == 0;
}
