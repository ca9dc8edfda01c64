#include "support/PageProbes.h"

#include <memory>
#include <optional>

#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "pages/PageView.h"

namespace {

constexpr int kAnswerTimeoutMs = 10000;
const QString noAnswer = QStringLiteral("<no answer>");

} // namespace

// The answer is kept in shared state, so an answer arriving after the wait gave up writes
// nowhere it should not.
QVariant PageProbes::evaluate(QWebEnginePage *page, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    // Book pages run no scripts of their own; the program's scripts run in its own world.
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant &value) { *answer = value; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, kAnswerTimeoutMs))
        return noAnswer;
    return **answer;
}

QWebEngineView *PageProbes::webView(PageView &view)
{
    QWidget *engine = view.engineWidget();
    return engine ? engine->findChild<QWebEngineView *>() : nullptr;
}

QString PageProbes::bodyHtml(PageView &view)
{
    auto answer = std::make_shared<std::optional<QString>>();
    view.bodyHtml([answer](const QString &html) { *answer = html; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, kAnswerTimeoutMs))
        return noAnswer;
    return **answer;
}

PageLoads::PageLoads(QWebEnginePage *page)
    : m_page(page)
{
    m_connection =
        QObject::connect(page, &QWebEnginePage::loadingChanged, page, [this](const QWebEngineLoadingInfo &info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                ++m_started;
                m_lastEnded = false;
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                ++m_succeeded;
                m_lastEnded = true;
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus:
                m_lastEnded = true;
                break;
            }
        });
}

PageLoads::~PageLoads()
{
    QObject::disconnect(m_connection);
}

bool PageLoads::waitUntilSettled(int timeoutMs) const
{
    // The page knows at once that a load began or ended; the signals saying so come a turn
    // later, so both must agree.
    return QTest::qWaitFor([this] { return !m_page->isLoading() && m_lastEnded; }, timeoutMs);
}
