#include "PageView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "LibraryPaths.h"

PageView::PageView(const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_view(new QWebEngineView(this))
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &PageView::onLoadingChanged);
}

void PageView::navigate(const QString &path)
{
    const QString file = LibraryPaths::resolve(path);
    const QFileInfo info(file);
    m_folder = info.absoluteDir().absolutePath();
    QFile probe(file);
    if (info.isFile() && probe.open(QIODevice::ReadOnly)) {
        m_fallbackShown = false;
        m_view->load(QUrl::fromLocalFile(info.absoluteFilePath()));
    } else {
        showFallback();
    }
}

void PageView::showFallback()
{
    m_fallbackShown = true;
    // The base URL keeps relative links of the content (pictures beside the page) working.
    m_view->setHtml(fallbackPage(), QUrl::fromLocalFile(m_folder + u'/'));
}

void PageView::insertBeforeEnd(const QString &html)
{
    m_view->page()->runJavaScript(insertScript(html));
}

void PageView::bodyHtml(const std::function<void(const QString &)> &callback) const
{
    m_view->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerHTML : ''"),
                                  [callback](const QVariant &result) { callback(result.toString()); });
}

QString PageView::insertScript(const QString &html)
{
    // A one-element JSON array is valid JavaScript and quotes every character safely.
    const QByteArray quoted = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (html) {"
                          " var body = document.body;"
                          " if (!body) {"
                          "  var root = document.documentElement;"
                          "  if (!root) { root = document.createElement('html'); document.appendChild(root); }"
                          "  body = document.createElement('body');"
                          "  root.appendChild(body);"
                          " }"
                          " body.insertAdjacentHTML('beforeend', html);"
                          "})(")
        + QString::fromUtf8(quoted) + QStringLiteral("[0]);");
}

QString PageView::fallbackPage()
{
    return QStringLiteral("<!DOCTYPE html><html dir=\"rtl\"><head><meta charset=\"utf-8\">"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\">"
                          "</head><body></body></html>");
}

void PageView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        emit documentComplete();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A load overtaken by a newer one is aborted, not failed, and must not replace the
        // newer page. A real failure (the file went away or could not be read after all)
        // would leave the engine's error page where the library's page belongs.
        if (info.errorCode() != kAbortedError && !m_fallbackShown)
            showFallback();
        break;
    case QWebEngineLoadingInfo::LoadStartedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
}
