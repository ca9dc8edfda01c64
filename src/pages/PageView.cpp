#include "pages/PageView.h"

#include <cstdio>
#include <utility>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWheelEvent>

#include "logic/PageFind.h"
#include "logic/TextZoom.h"
#include "pages/PageEngine.h"
#include "pages/PageEngineLoader.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"

namespace {

// Long enough to read, short enough not to stand over the page.
constexpr int badgeShownMs = 1200;
// One notch of an ordinary wheel, in eighths of a degree.
constexpr int wheelNotch = 120;

} // namespace

PageView::PageView(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    // A place in the window's focus order, handed to the engine's page once there is one.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("textSizeBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; "
                                          "border-radius: 8px; padding: 6px 14px; font-size: 20pt; }"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
    m_badgeTimer = new QTimer(this);
    m_badgeTimer->setSingleShot(true);
    m_badgeTimer->setInterval(badgeShownMs);
    connect(m_badgeTimer, &QTimer::timeout, m_badge, &QWidget::hide);

    // The wheel goes to the engine's own widgets, which would zoom by themselves.
    qApp->installEventFilter(this);
    connect(this, &PageView::insertionComplete, this, [this] {
        if (!m_phrase.isEmpty())
            find(m_phrase);
    });
}

// The engine's widget is a child, and the engine with it. It goes first, while this view is
// whole, as answers it still owes are given as it goes.
PageView::~PageView()
{
    ++m_findRequest;
    if (m_engine)
        delete m_engine->widget();
}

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
    m_engine->setZoomFactor(m_textSize / 100.0);
    layout()->addWidget(m_engine->widget());
    // Tab reaches the page where the window's reading order puts this view: the engine's widget
    // takes this view's place, and the view is no stop of its own.
    setFocusProxy(m_engine->widget());
    setFocusPolicy(Qt::NoFocus);
    nameEngineWidget();
    m_badge->raise();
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
    // Hits found in the page shown are no hits of the next one; the phrase is found again
    // once the next page is in.
    ++m_findRequest;
    m_findPending = false;
    m_stepsWaiting = 0;
    m_steps.reset(0);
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

void PageView::setTextSize(int percent)
{
    m_textSize = TextZoom::valid(percent);
    if (m_engine)
        m_engine->setZoomFactor(m_textSize / 100.0);
}

void PageView::changeTextSize(int percent)
{
    setTextSize(percent);
    m_badge->setText(TextZoom::percentText(m_textSize));
    m_badge->adjustSize();
    placeBadge();
    m_badge->raise();
    m_badge->show();
    m_badgeTimer->start();
    emit textSizeChanged(m_textSize);
}

void PageView::placeBadge()
{
    QRect place(QPoint(0, 0), m_badge->sizeHint());
    place.moveCenter(rect().center());
    m_badge->setGeometry(place);
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

bool PageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !isAncestorOf(static_cast<QWidget *>(watched)))
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // A touchpad sends a notch in many small parts: the rest waits for the next part.
    m_wheelRest += wheel->angleDelta().y();
    const int notches = m_wheelRest / wheelNotch;
    m_wheelRest -= notches * wheelNotch;
    if (notches != 0)
        changeTextSize(TextZoom::stepped(m_textSize, notches));
    wheel->accept();
    return true;
}

void PageView::find(const QString &phrase)
{
    m_phrase = phrase;
    const quint64 request = ++m_findRequest;
    m_stepsWaiting = 0;
    m_steps.reset(0);
    PageEngine *page = m_engine;
    if (!page || phrase.isEmpty()) {
        m_findPending = false;
        if (page)
            page->clearFound();
        emit foundChanged(-1, 0);
        return;
    }
    m_findPending = true;
    page->findTexts([this, request](const QStringList &texts) { markFound(request, texts); });
}

void PageView::markFound(quint64 request, const QStringList &texts)
{
    if (request != m_findRequest || !m_engine)
        return;
    m_findPending = false;
    const QList<PageFind::Hit> hits = PageFind::find(texts, m_phrase);
    QList<PageEngine::FoundMark> marks;
    for (int hit = 0; hit < hits.size(); ++hit) {
        for (const PageFind::Piece &piece : hits.at(hit))
            marks.append({hit, piece.node, piece.start, piece.end});
    }
    m_engine->markFound(marks);
    m_steps.reset(int(hits.size()));
    for (; m_stepsWaiting > 0; --m_stepsWaiting)
        m_steps.next();
    for (; m_stepsWaiting < 0; ++m_stepsWaiting)
        m_steps.previous();
    showCurrentHit();
}

void PageView::findNext()
{
    if (m_findPending) {
        ++m_stepsWaiting;
        return;
    }
    m_steps.next();
    showCurrentHit();
}

void PageView::findPrevious()
{
    if (m_findPending) {
        --m_stepsWaiting;
        return;
    }
    m_steps.previous();
    showCurrentHit();
}

void PageView::showCurrentHit()
{
    if (m_engine && m_steps.current() >= 0)
        m_engine->showFound(m_steps.current());
    emit foundChanged(m_steps.current(), m_steps.count());
}

void PageView::clearFind()
{
    m_phrase.clear();
    ++m_findRequest;
    m_findPending = false;
    m_stepsWaiting = 0;
    m_steps.reset(0);
    if (m_engine)
        m_engine->clearFound();
    emit foundChanged(-1, 0);
}

void PageView::setPageTitle(const QString &title)
{
    m_pageTitle = title;
    nameEngineWidget();
}

// The engine's widgets that take the focus are what a screen reader lands on: they carry the
// page's title, or the view's own name while no page has one.
void PageView::nameEngineWidget()
{
    if (!m_engine)
        return;
    QWidget *page = m_engine->widget();
    QList<QWidget *> named = page->findChildren<QWidget *>();
    named.prepend(page);
    for (QWidget *widget : std::as_const(named)) {
        if (widget != page && !(widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            continue;
        widget->setAccessibleName(m_pageTitle.isEmpty() ? accessibleName() : m_pageTitle);
        widget->setAccessibleDescription(accessibleDescription());
    }
}
