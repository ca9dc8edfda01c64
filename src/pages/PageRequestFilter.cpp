#include "pages/PageRequestFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>

#include "pages/StyleSheetScheme.h"

namespace {

// The real place of path: links and ".." resolved. A missing file is placed in its folder's
// real place, so a link to a folder elsewhere cannot hide behind a name that does not exist.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    return folder + u'/' + info.fileName();
}

} // namespace

PageRequestFilter::PageRequestFilter(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void PageRequestFilter::setFolder(const QString &folder)
{
    m_folder = resolvedFolder(folder);
}

QString PageRequestFilter::resolvedFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : real;
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    switch (verdict(info.requestUrl(), m_folder)) {
    case Verdict::Allow:
        break;
    case Verdict::RedirectToSheet:
        info.redirect(StyleSheetScheme::sheetUrl());
        break;
    case Verdict::Block:
        info.block(true);
        break;
    }
}

PageRequestFilter::Verdict PageRequestFilter::verdict(const QUrl &url, const QString &folder)
{
    if (isOldSheetUrl(url))
        return Verdict::RedirectToSheet;
    const QString scheme = url.scheme();
    // Scheme "c" serves the generated sheet and nothing else; a data URL carries its own
    // bytes (the built-in empty page is one) and reads nothing.
    if (scheme == QLatin1String(StyleSheetScheme::schemeName()) || scheme == QLatin1String("data"))
        return Verdict::Allow;
    return isInsideFolder(url, folder) ? Verdict::Allow : Verdict::Block;
}

bool PageRequestFilter::isInsideFolder(const QUrl &url, const QString &folder)
{
    if (folder.isEmpty() || !url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString path = realPath(url.toLocalFile());
    if (path.isEmpty())
        return false;
    if (folder == QLatin1String("/"))
        return true;
    return path.startsWith(folder + u'/');
}

bool PageRequestFilter::isOldSheetUrl(const QUrl &url)
{
    if (url.scheme() != QLatin1String("file") || !url.host().isEmpty())
        return false;
    QString path = url.path();
    path.replace(u'\\', u'/');
    return path.compare(QLatin1String("/c:/iframe.css"), Qt::CaseInsensitive) == 0;
}
