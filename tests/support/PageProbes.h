#pragma once

#include <QString>
#include <QVariant>

class PageView;
class QWebEnginePage;
class QWebEngineView;

// Reading a page in the web view from a test. The answers come back on the event loop; a
// test waits for them, and gets "<no answer>" when the page never answers.
namespace PageProbes {

QVariant evaluate(QWebEnginePage *page, const QString &script);
// The web view behind the page display; made if it is not yet.
QWebEngineView *webView(PageView &view);
// document.body.innerHTML, as the view reports it.
QString bodyHtml(PageView &view);

} // namespace PageProbes

// Counts the page loads of a web page from the moment it is made. A negative check ("this
// step loads nothing") waits until the loads a later step starts have ended, then reads how
// many began: a load the first step started wrongly would have begun before them.
class PageLoads
{
public:
    explicit PageLoads(QWebEnginePage *page);
    ~PageLoads();

    int started() const { return m_started; }
    int succeeded() const { return m_succeeded; }
    // Waits until no load is under way and the last one begun has been reported ended.
    bool waitUntilSettled(int timeoutMs = 30000) const;

private:
    QWebEnginePage *m_page;
    QMetaObject::Connection m_connection;
    int m_started = 0;
    int m_succeeded = 0;
    bool m_lastEnded = true;
};
