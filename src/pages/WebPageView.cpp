#include "pages/WebPageView.h"

#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "pages/BookPage.h"
#include "pages/FindScripts.h"
#include "pages/PageReports.h"
#include "pages/PageRequestFilter.h"
#include "pages/PageScripts.h"
#include "pages/StyleSheetScheme.h"

namespace {

// The web view draws through a Qt Quick scene, with OpenGL unless told otherwise. Where no
// OpenGL context can be made (a virtual machine, a remote or virtual display) that scene has
// nothing to draw with and the first page ends the program, so it draws in software instead.
// Decided once, before the first view, unless the user has chosen a scene back end.
void chooseSceneBackend()
{
    static bool decided = false;
    if (std::exchange(decided, true))
        return;
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    QOpenGLContext probe;
    if (!probe.create())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// The engine builds its tree for screen readers only while the platform's bridge is active, that
// is while a screen reader runs; on Linux it builds none unless this is set before it starts,
// and a reader of the book would hear the window but never the page. A user's own setting wins.
void letScreenReadersReadPages()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace

WebPageView::WebPageView(const QString &objectName, QWidget *parent, const PageEngine::Events &events)
    : QWidget(parent),
      m_events(events)
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    chooseSceneBackend();
    letScreenReadersReadPages();
    // The engine locks its list of schemes when it starts, which is with the first profile.
    StyleSheetScheme::registerScheme();
    // Off the record: nothing of the pages is written to disk, and no writable folder is needed.
    m_profile = new QWebEngineProfile(this);
    m_scheme = new StyleSheetScheme(m_profile);
    m_scheme->install(m_profile);
    m_filter = new PageRequestFilter(m_profile);
    m_profile->setUrlRequestInterceptor(m_filter);

    m_view = new QWebEngineView(this);
    // The menu would offer going back, reloading and saving: none of them has a place here.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto *page = new BookPage(m_profile, m_filter, m_view);

    m_reports = new PageReports(page);
    auto *channel = new QWebChannel(page);
    channel->registerObject(QString::fromUtf16(PageScripts::reportsName), m_reports);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript ready;
    ready.setName(QStringLiteral("ready"));
    ready.setWorldId(QWebEngineScript::ApplicationWorld);
    ready.setInjectionPoint(QWebEngineScript::DocumentCreation);
    ready.setRunsOnSubFrames(false);
    ready.setSourceCode(PageScripts::readyScript());
    page->scripts().insert(ready);

    connect(m_reports, &PageReports::ready, this, &WebPageView::onReady);
    connect(m_reports, &PageReports::inserted, this, &WebPageView::onInserted);
    connect(page, &QWebEnginePage::loadingChanged, this, &WebPageView::onLoadingChanged);
    m_view->setPage(page);
    layout->addWidget(m_view);
    // The view hands its focus to the widget that draws the page, which is the one stop Tab
    // makes on the page; the view itself is none.
    setFocusProxy(m_view);
    m_view->setFocusPolicy(Qt::NoFocus);
}

WebPageView::~WebPageView()
{
    // A profile must outlive its pages.
    delete m_view;
    delete m_profile;
}

void WebPageView::navigate(const QString &file)
{
    const QFileInfo info(file);
    m_folder = info.absoluteDir().absolutePath();
    m_filter->setFolder(m_folder);
    ++m_load;
    m_complete = false;
    m_waiting.clear();
    QFile probe(file);
    if (info.isFile() && probe.open(QIODevice::ReadOnly)) {
        m_fallbackShown = false;
        m_view->load(PageScripts::withLoad(QUrl::fromLocalFile(info.absoluteFilePath()), m_load));
    } else {
        showFallback();
    }
}

void WebPageView::showFallback()
{
    m_fallbackShown = true;
    // The base URL keeps relative links of the content (pictures beside the page) working,
    // and carries the navigation's token as a loaded file would.
    m_view->setHtml(fallbackPage(), PageScripts::withLoad(QUrl::fromLocalFile(m_folder + u'/'), m_load));
}

void WebPageView::insertBeforeEnd(const QString &html)
{
    if (!m_complete) {
        if (m_load)
            m_waiting.append(html);
        return;
    }
    const QStringList scripts = PageScripts::insertScripts(m_load, html);
    for (const QString &script : scripts)
        m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void WebPageView::evaluate(const QString &script, const std::function<void(const QVariant &)> &callback)
{
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, callback);
}

void WebPageView::setPageStyleSheet(const QByteArray &sheet)
{
    // The engine keeps a sheet of a non-web scheme as fresh for ever and would give the next
    // page the one it read first; a changed sheet (a style was saved) empties its caches.
    if (sheet == m_scheme->sheet())
        return;
    m_scheme->setSheet(sheet);
    m_profile->clearHttpCache();
}

void WebPageView::setPageColor(const QColor &color)
{
    m_view->page()->setBackgroundColor(color);
}

void WebPageView::setZoomFactor(double factor)
{
    m_zoom = factor;
    m_view->setZoomFactor(factor);
}

void WebPageView::findTexts(const std::function<void(const QStringList &)> &callback)
{
    m_view->page()->runJavaScript(FindScripts::collectTexts(), QWebEngineScript::ApplicationWorld,
                                  [callback](const QVariant &texts) { callback(texts.toStringList()); });
}

void WebPageView::markFound(const QList<FoundMark> &marks)
{
    m_view->page()->runJavaScript(FindScripts::mark(marks), QWebEngineScript::ApplicationWorld);
}

void WebPageView::showFound(int hit)
{
    m_view->page()->runJavaScript(FindScripts::showCurrent(hit), QWebEngineScript::ApplicationWorld);
}

void WebPageView::clearFound()
{
    m_view->page()->runJavaScript(FindScripts::clear(), QWebEngineScript::ApplicationWorld);
}

QString WebPageView::fallbackPage()
{
    return QStringLiteral("<!DOCTYPE html><html dir=\"rtl\"><head><meta charset=\"utf-8\">"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\">"
                          "</head><body></body></html>");
}

bool WebPageView::isLatest(const QUrl &url) const
{
    return m_load != 0 && PageScripts::loadOf(url) == m_load;
}

void WebPageView::onReady(const QUrl &url)
{
    // Overlapping navigations may be reported as one loading period that ends before the
    // latest one has committed: only the report of the latest document itself counts.
    if (!isLatest(url) || m_complete)
        return;
    m_complete = true;
    // The engine keeps a zoom per site, and a page of another folder, or the built-in empty
    // page, is another site to it.
    if (!qFuzzyCompare(m_view->zoomFactor(), m_zoom))
        m_view->setZoomFactor(m_zoom);
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &html : waiting)
        insertBeforeEnd(html);
    m_events.documentComplete();
}

void WebPageView::onInserted(const QUrl &url)
{
    if (isLatest(url))
        m_events.insertionComplete();
}

void WebPageView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // A real failure of the latest navigation (the file went away or could not be read after
    // all) would leave the engine's error page where the library's page belongs. Failures of
    // overtaken navigations and of navigations the page was refused concern nothing shown.
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && isLatest(info.url()) && !m_complete
        && !m_fallbackShown)
        showFallback();
}
