#include "pages/StyleSheetScheme.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void StyleSheetScheme::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(schemeName()).name() == schemeName())
        return;
    QWebEngineUrlScheme scheme(schemeName());
    // "c:/iframe.css" has no host: the whole rest of the URL is a path. Pages are local
    // files, and a local scheme is one that local pages may load from.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray StyleSheetScheme::schemeName()
{
    return QByteArrayLiteral("c");
}

QUrl StyleSheetScheme::sheetUrl()
{
    return QUrl(QStringLiteral("c:/iframe.css"));
}

bool StyleSheetScheme::isSheetPath(const QString &path)
{
    QString normal = path;
    normal.replace(u'\\', u'/');
    return normal.compare(QLatin1String("/iframe.css"), Qt::CaseInsensitive) == 0;
}

StyleSheetScheme::StyleSheetScheme(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void StyleSheetScheme::install(QWebEngineProfile *profile)
{
    // Removed unconditionally: a handler that was destroyed while installed is no longer
    // reported by urlSchemeHandler(), yet its entry still refuses a new handler.
    profile->removeUrlScheme(schemeName());
    profile->installUrlSchemeHandler(schemeName(), this);
}

void StyleSheetScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (!isSheetPath(job->requestUrl().path())) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(m_sheet);
    buffer->open(QIODevice::ReadOnly);
    // The sheet is written in the library's code page; the charset tells the engine so,
    // whatever the page's own encoding.
    job->reply(QByteArrayLiteral("text/css;charset=windows-1256"), buffer);
}
