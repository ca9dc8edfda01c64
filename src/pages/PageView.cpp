#include "pages/PageView.h"

#include <cstdio>

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include "pages/PageEngine.h"
#include "pages/PageEngineLoader.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"

PageView::PageView(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The engine's widget is a child: Qt deletes it, and the engine with it.
PageView::~PageView() = default;

void PageView::showEvent(QShowEvent *event)
{
    engine();
    QWidget::showEvent(event);
}

QWidget *PageView::engineWidget()
{
    return engine() ? m_engine->widget() : nullptr;
}

PageEngine *PageView::engine()
{
    if (m_engine || m_failure)
        return m_engine;
    QString error;
    const MakePageEngine make = PageEngineLoader::factory(&error);
    if (!make) {
        showLoadFailure(error);
        return nullptr;
    }
    PageEngine::Events events;
    events.documentComplete = [this] { emit documentComplete(); };
    events.insertionComplete = [this] { emit insertionComplete(); };
    m_engine = make(objectName(), this, events);
    m_engine->setPageStyleSheet(m_sheet);
    if (m_pageColor.isValid())
        m_engine->setPageColor(m_pageColor);
    layout()->addWidget(m_engine->widget());
    return m_engine;
}

void PageView::showLoadFailure(const QString &why)
{
    std::fprintf(stderr, "ganjine: the web engine module could not be loaded: %s\n", qPrintable(why));
    m_failure = new QLabel(
        QStringLiteral(
            "صفحه‌های کتاب را نمی‌توان نشان داد: بخش نمایش صفحه‌ها "
            "بار "
            "نشد."),
        this);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    layout()->addWidget(m_failure);
}

void PageView::navigate(const QString &path)
{
    ++m_navigations;
    PageEngine *page = engine();
    if (!page)
        return;
    const QString file = LibraryPaths::resolve(path);
    // A blank page that is no regular file, or too large, is missing: the page's folder alone
    // gives the engine's built-in empty page, with the book's files still beside it.
    if (LibraryFile::usable(file, LibraryFile::Kind::Page))
        page->navigate(file);
    else
        page->navigate(QFileInfo(file).absolutePath() + u'/');
}

void PageView::insertBeforeEnd(const QString &html)
{
    // Without an engine nothing has been navigated to, so there is no body to append to.
    if (m_engine)
        m_engine->insertBeforeEnd(html);
}

void PageView::bodyHtml(const std::function<void(const QString &)> &callback)
{
    evaluate(QStringLiteral("document.body ? document.body.innerHTML : ''"),
             [callback](const QVariant &result) { callback(result.toString()); });
}

void PageView::evaluate(const QString &script, const std::function<void(const QVariant &)> &callback)
{
    if (PageEngine *page = engine())
        page->evaluate(script, callback);
    else
        callback(QVariant());
}

void PageView::setPageStyleSheet(const QByteArray &sheet)
{
    m_sheet = sheet;
    if (m_engine)
        m_engine->setPageStyleSheet(sheet);
}

void PageView::setPageColor(const QColor &color)
{
    m_pageColor = color;
    if (m_engine)
        m_engine->setPageColor(color);
}
