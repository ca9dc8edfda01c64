#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "pages/PageFixture.h"
#include "pages/PageScripts.h"
#include "pages/PageView.h"
#include "support/PageProbes.h"

using namespace Qt::StringLiterals;

// A real web view, offscreen: pages are files in a temporary folder, the style sheet is a
// generated Windows-1256 sheet served from memory.
class TestPageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noWebEngineUntilShownOrNavigated();
    void styleSheetServed_data();
    void styleSheetServed();
    void navigateResolvesPath_data();
    void navigateResolvesPath();
    void pageGoneBeforeLoading();
    void insertKeepsEveryCharacter();
    void insertWaitsForTheDocumentsOwnBody();
    void documentCompleteOncePerTopLevel_data();
    void documentCompleteOncePerTopLevel();
    void newerNavigationWins();
    void overtakenLoadsLeaveTheLastPage();
    void overlappingNavigationsInsertIntoTheLastDocument();
    void renderedContentIsVisible();
    void largePageArrivesWhole_data();
    void largePageArrivesWhole();
    void nestingIsBounded_data();
    void nestingIsBounded();
    void deeplyNestedPageShowsAndCanBeLeft();

private:
    std::unique_ptr<PageFixture> m_page;
};

namespace {

const QString spanHtml = u"<span class=\"class7\">متن</span>"_s;
const QString styleLink = u"<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"_s;

// Persian words, with a zero-width non-joiner inside one, to build large pages from.
const QStringList words = {u"متن"_s, u"آزمایشی"_s, u"کتاب"_s, u"گلستان"_s, u"می‌رود"_s, u"فضیلت"_s, u"قناعت"_s};

QString persianText(int wordCount, int seed)
{
    QString text;
    for (int i = 0; i < wordCount; ++i) {
        if (i)
            text += u' ';
        text += words.at((i * 3 + seed) % words.size());
    }
    return text;
}

} // namespace

void TestPageView::init()
{
    m_page = std::make_unique<PageFixture>();
}

void TestPageView::cleanup()
{
    m_page.reset();
}

void TestPageView::noWebEngineUntilShownOrNavigated()
{
    PageView hidden(u"WebBrowser1"_s);
    hidden.setPageColor(Qt::green);
    hidden.setPageStyleSheet(PageFixture::sheet());
    QVERIFY(!hidden.hasEngine());
    QVERIFY(hidden.findChildren<QWebEngineView *>().isEmpty());
    hidden.show();
    QVERIFY(hidden.hasEngine());
    QCOMPARE(hidden.findChildren<QWebEngineView *>().size(), 1);

    PageView navigated(u"WebBrowser1"_s);
    m_page->writeBlankPage(QString(), u"<hr id=\"blank\">"_s);
    QSignalSpy complete(&navigated, &PageView::documentComplete);
    navigated.navigate(m_page->path(u"blank.html"_s));
    QVERIFY(navigated.hasEngine());
    QVERIFY(complete.wait(30000));
}

void TestPageView::styleSheetServed_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("c:/iframe.css") << u"c:/iframe.css"_s;
    QTest::newRow("c:\\iframe.css") << u"c:\\iframe.css"_s;
    QTest::newRow("C:/IFRAME.CSS") << u"C:/IFRAME.CSS"_s;
    QTest::newRow("file:///c:/iframe.css") << u"file:///c:/iframe.css"_s;
    QTest::newRow("file:///C:/iframe.css") << u"file:///C:/iframe.css"_s;
}

void TestPageView::styleSheetServed()
{
    QFETCH(QString, href);
    m_page->writeBlankPage(styleLink.arg(href));
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));

    m_page->view()->insertBeforeEnd(spanHtml + u"<b id=\"named\" class=\"class8\">x</b>"_s);
    QTRY_COMPARE(m_page->evaluate(u"document.querySelectorAll('.class7').length"_s).toInt(), 1);
    QVERIFY(m_page->bodyHtml().contains(spanHtml));
    QTRY_COMPARE(m_page->evaluate(u"getComputedStyle(document.querySelector('.class7')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
    QVERIFY(m_page->evaluate(u"getComputedStyle(document.getElementById('named')).fontFamily"_s)
                .toString()
                .contains(u"گلستان"_s));
}

void TestPageView::navigateResolvesPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("libraryPageShown");
    QTest::newRow("as written") << u"blank.html"_s << true;
    QTest::newRow("backslashes, other case") << u"\\BLANK.Html"_s << true;
    QTest::newRow("missing page") << u"\\missing\\blank.html"_s << false;
    QTest::newRow("folder, not a file") << u"/"_s << false;
}

void TestPageView::navigateResolvesPath()
{
    QFETCH(QString, path);
    QFETCH(bool, libraryPageShown);
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<p id=\"library\">x</p>"_s);
    const QString folder = QFileInfo(m_page->path(u"blank.html"_s)).path();
    QString full = folder + u'/' + path;
    if (path.startsWith(u'\\'))
        full = QDir::toNativeSeparators(folder).replace(u'/', u'\\') + path;
    QVERIFY(m_page->navigateAndWait(full));

    QCOMPARE(m_page->evaluate(u"document.getElementById('library') !== null"_s).toBool(), libraryPageShown);
    m_page->view()->insertBeforeEnd(spanHtml);
    QTRY_VERIFY(m_page->bodyHtml().contains(spanHtml));
    // The built-in page links the generated sheet too, so the content keeps its styles.
    QTRY_COMPARE(m_page->evaluate(u"getComputedStyle(document.querySelector('.class7')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
    QCOMPARE(m_page->evaluate(u"getComputedStyle(document.body).direction"_s).toString(), u"rtl"_s);
}

void TestPageView::pageGoneBeforeLoading()
{
    m_page->writeBlankPage(QString());
    const QString page = m_page->path(u"blank.html"_s);
    QSignalSpy complete(m_page->view(), &PageView::documentComplete);
    m_page->view()->navigate(page);
    const PageLoads loads(m_page->webView()->page());
    // The engine reads the file later, on the event loop: by then it is gone.
    QVERIFY(QFile::remove(page));
    QVERIFY(complete.wait(30000));
    m_page->view()->insertBeforeEnd(spanHtml);
    QTRY_VERIFY(m_page->bodyHtml().contains(spanHtml));
    // A second completion would come with a load of its own: none is left under way.
    QVERIFY(loads.waitUntilSettled(30000));
    QCOMPARE(complete.count(), 1);
}

void TestPageView::insertKeepsEveryCharacter()
{
    m_page->writeBlankPage(QString());
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    // Everything that could end or bend a JavaScript string literal, as raw HTML text (no "<"
    // or "&", so the HTML parser keeps it as it is).
    const QString text = u"\"quotes' \\ back\\slash ${x} `tick` \\u0041 */ //\nنو خط \u2028\u2029 \t"_s
        + QString::fromUcs4(U"\U0001F4D6") + u" ی ي\u200c"_s;
    m_page->view()->insertBeforeEnd(u"<pre id=\"first\"></pre>"_s);
    m_page->view()->insertBeforeEnd(u"<div id=\"t\">"_s + text + u"</div>"_s);
    QTRY_COMPARE(
        m_page->evaluate(u"document.getElementById('t') ? document.getElementById('t').textContent : ''"_s).toString(),
        text);
    // Appending keeps what was there: both insertions, in order.
    QCOMPARE(
        m_page->evaluate(u"document.body.firstElementChild.id + ' ' + document.body.lastElementChild.id"_s).toString(),
        u"first t"_s);
}

void TestPageView::insertWaitsForTheDocumentsOwnBody()
{
    // Asked for before the document exists, the insertion waits for the page's own body and
    // head: no body is made up in their place.
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<hr id=\"blank\">"_s);
    QSignalSpy complete(m_page->view(), &PageView::documentComplete);
    QSignalSpy inserted(m_page->view(), &PageView::insertionComplete);
    m_page->view()->navigate(m_page->path(u"blank.html"_s));
    m_page->view()->insertBeforeEnd(spanHtml);
    QVERIFY(inserted.wait(30000));
    QCOMPARE(complete.count(), 1);
    QCOMPARE(m_page->bodyHtml(), u"<hr id=\"blank\">"_s + spanHtml);
    QCOMPARE(m_page->evaluate(u"document.querySelectorAll('head link').length"_s).toInt(), 1);
    QTRY_COMPARE(m_page->evaluate(u"getComputedStyle(document.querySelector('.class7')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
}

void TestPageView::documentCompleteOncePerTopLevel_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("iframe in the page") << u"<body style=\"background:rgb(0, 160, 0)\"></body>"_s;
    // The frame loads again after the page has finished.
    QTest::newRow("iframe that moves on")
        << u"<head><meta http-equiv=\"refresh\" content=\"0.3;url=frame2.html\"></head><body></body>"_s;
}

void TestPageView::documentCompleteOncePerTopLevel()
{
    QFETCH(QString, frame);
    m_page->writeFile(u"frame.html"_s, (u"<html>"_s + frame + u"</html>"_s).toUtf8());
    m_page->writeFile(u"frame2.html"_s, "<html><body style=\"background:rgb(0, 160, 0)\"></body></html>");
    m_page->writeBlankPage(QString(),
                           u"<iframe src=\"frame.html\" style=\"border:0;width:300px;height:200px\"></iframe>"_s);
    QSignalSpy complete(m_page->view(), &PageView::documentComplete);
    m_page->view()->navigate(m_page->path(u"blank.html"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_page->pixelsOf(QColor(0, 160, 0)) > 1000, 30000);
    m_page->evaluate(u"1"_s);
    QCOMPARE(complete.count(), 1);
}

void TestPageView::newerNavigationWins()
{
    m_page->writeFile(u"first.html"_s, "<html><body><p id=\"first\">1</p></body></html>");
    m_page->writeFile(u"second.html"_s, "<html><body><p id=\"second\">2</p></body></html>");
    QSignalSpy complete(m_page->view(), &PageView::documentComplete);
    m_page->view()->navigate(m_page->path(u"first.html"_s));
    const PageLoads loads(m_page->webView()->page());
    m_page->view()->navigate(m_page->path(u"second.html"_s));
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() >= 1, 30000);
    QVERIFY(loads.waitUntilSettled(30000));
    // Each completion the reader sees is of a document that is there: the last one.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(m_page->evaluate(u"document.getElementById('second') !== null"_s).toBool(), true);
}

void TestPageView::overtakenLoadsLeaveTheLastPage()
{
    // A reader holding the next-page arrow starts a load every few milliseconds; the
    // loads it overtakes are cancelled, and none of them may put the built-in empty page
    // in place of the library's.
    m_page->writeBlankPage(QString(), u"<hr id=\"blank\">"_s);
    const QString page = m_page->path(u"blank.html"_s);
    QSignalSpy complete(m_page->view(), &PageView::documentComplete);
    m_page->view()->navigate(page);
    const PageLoads loads(m_page->webView()->page());
    for (int step = 1; step < 40; ++step) {
        // The pace of a held key, not a time the test relies on.
        QTest::qWait(1 + (step * 7) % 30);
        m_page->view()->navigate(page);
    }
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() >= 1, 30000);
    QVERIFY(loads.waitUntilSettled(30000));
    QCOMPARE(m_page->bodyHtml(), u"<hr id=\"blank\">"_s);
}

void TestPageView::overlappingNavigationsInsertIntoTheLastDocument()
{
    // The reader's arrow held down: a new load of the blank page every 25 ms, and at every
    // completion the step current then is inserted. Only the last document may receive it,
    // and only once the page's own parser has built it: with its head (and so its sheet)
    // and its own body.
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<hr id=\"blank\">"_s);
    const QString page = m_page->path(u"blank.html"_s);
    const auto stepHtml = [](int step) { return u"<p id=\"p%1\" class=\"class7\">بخش %1</p>"_s.arg(step); };
    int current = 0;
    QObject receiver;
    connect(m_page->view(), &PageView::documentComplete, &receiver,
            [&] { m_page->view()->insertBeforeEnd(stepHtml(current)); });
    for (current = 1; current <= 12; ++current) {
        m_page->view()->navigate(page);
        if (current < 12)
            QTest::qWait(25);
    }
    current = 12;
    QTRY_COMPARE_WITH_TIMEOUT(
        m_page->evaluate(u"document.body && document.body.lastElementChild ? document.body.lastElementChild.id : ''"_s)
            .toString(),
        u"p12"_s, 30000);
    QCOMPARE(m_page->evaluate(u"document.getElementsByTagName('body').length"_s).toInt(), 1);
    QCOMPARE(m_page->evaluate(u"document.getElementById('blank') !== null"_s).toBool(), true);
    QTRY_COMPARE(m_page->evaluate(u"getComputedStyle(document.getElementById('p12')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
    QCOMPARE(m_page->bodyHtml(), u"<hr id=\"blank\">"_s + stepHtml(12));
}

void TestPageView::renderedContentIsVisible()
{
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s));
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    m_page->view()->insertBeforeEnd(u"<div style=\"background:rgb(0, 128, 0);width:200px;height:150px\"></div>"_s);
    const QColor green(0, 128, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->pixelsOf(green) > 1000, 10000);
    // Right to left: the block sits against the right edge of the view.
    const QImage image = m_page->view()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() - 30, 30), green);
    QVERIFY(image.pixelColor(30, 30) != green);
}

void TestPageView::largePageArrivesWhole_data()
{
    QTest::addColumn<QString>("html");
    QString paragraphs;
    for (int i = 0; i < 1500; ++i)
        paragraphs += u"<p class=\"class7\">"_s + persianText(60, i) + u" <b>"_s + QString::number(i) + u"</b></p>"_s;
    QTest::newRow("many paragraphs") << paragraphs;
    QTest::newRow("paragraphs inside one large block")
        << u"<div id=\"outer\"><section>"_s + paragraphs + u"</section></div><p>پایان</p>"_s;
    // Longer than the parser's pieces of text (65,536 characters) and than any piece moved
    // into the document at once.
    QTest::newRow("one long paragraph") << u"<p>"_s + persianText(15000, 3) + u"</p>"_s;
    QTest::newRow("one long text") << persianText(15000, 5);
    QTest::newRow("long text without spaces") << QString(100000, QChar(u'م'));
}

void TestPageView::largePageArrivesWhole()
{
    QFETCH(QString, html);
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<hr id=\"blank\">"_s);
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    QSignalSpy inserted(m_page->view(), &PageView::insertionComplete);
    m_page->view()->insertBeforeEnd(html);
    QVERIFY(inserted.wait(120000));
    // The document holds what one insertion of the whole text would give, in the same order.
    const QString expected = m_page
                                 ->evaluate(u"(function (html) { var d = document.createElement('div');"
                                            " d.innerHTML = html; return d.innerHTML; })("_s
                                            + PageScripts::literal(html) + u")"_s)
                                 .toString();
    QVERIFY(expected.size() >= html.size() / 2);
    QCOMPARE(m_page->bodyHtml(), u"<hr id=\"blank\">"_s + expected);
    // No word is cut between two texts: where one text follows another, a space lies between.
    QCOMPARE(m_page
                 ->evaluate(uR"(
        (function () {
          var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), cuts = 0;
          for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            var next = node.nextSibling;
            if (next && next.nodeType === Node.TEXT_NODE && !/\s$/.test(node.data) && !/^\s/.test(next.data))
              ++cuts;
          }
          return cuts;
        })())"_s)
                 .toInt(),
             0);
}

void TestPageView::nestingIsBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("keptUpTo"); // characters kept before the note; -1: the page is whole
    const QString deep = u"<div>"_s.repeated(5000) + u"متن"_s + u"</div>"_s.repeated(5000);
    QTest::newRow("5,000 nested blocks") << deep << 4096 * 5;
    QTest::newRow("nested spans after a paragraph")
        << u"<p>آغاز</p>"_s + u"<span class=\"a\">"_s.repeated(5000) << int(u"<p>آغاز</p>"_s.size()) + 4096 * 16;
    QTest::newRow("4,096 nested blocks") << u"<div>"_s.repeated(4096) + u"</div>"_s.repeated(4096) << -1;
    QTest::newRow("many closed blocks") << u"<div><b>متن</b></div>"_s.repeated(10000) << -1;
    // The parser closes these itself, or they hold nothing.
    QTest::newRow("paragraphs without end tags") << u"<p>بند"_s.repeated(10000) << -1;
    QTest::newRow("list items and breaks") << u"<li>یک<br><img src=\"a.png\">"_s.repeated(10000) << -1;
    QTest::newRow("end tags closing what is inside") << u"<div><b><i>متن</div>"_s.repeated(10000) << -1;
    // Tags in raw text, comments and attribute values are no tags.
    QTest::newRow("blocks in a script") << u"<script>"_s + u"<div>"_s.repeated(5000) + u"</script><p>x</p>"_s << -1;
    QTest::newRow("blocks in a comment") << u"<!--"_s + u"<div>"_s.repeated(5000) + u"-->"_s << -1;
    QTest::newRow("blocks in attribute values") << u"<span title=\"<div>>\"></span>"_s.repeated(5000) << -1;
}

void TestPageView::nestingIsBounded()
{
    QFETCH(QString, html);
    QFETCH(int, keptUpTo);

    const QString sent = PageScripts::boundedNesting(html);

    if (keptUpTo < 0) {
        QCOMPARE(sent, html);
        return;
    }
    QCOMPARE(sent.left(keptUpTo), html.left(keptUpTo));
    QVERIFY(sent.size() < keptUpTo + 200);
    QVERIFY2(sent.mid(keptUpTo).contains(u"تودرتو"_s), qPrintable(sent.mid(keptUpTo)));
}

// 100,000 nested blocks (1.2 MB): the page shows soon, cut with its note, and another page asked
// for while it is going in shows at once.
void TestPageView::deeplyNestedPageShowsAndCanBeLeft()
{
    const int depth = 100000;
    const QString nested = u"<div>"_s.repeated(depth) + u"<b id=\"deep\">ته</b>"_s + u"</div>"_s.repeated(depth);
    m_page->writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<hr id=\"blank\">"_s);
    m_page->writeFile(u"other.html"_s, "<html><body><p id=\"other\">OTHER</p></body></html>");
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    QElapsedTimer clock;
    clock.start();
    m_page->view()->insertBeforeEnd(nested);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->evaluate(u"document.body.textContent.indexOf('تودرتو') >= 0"_s).toBool(), 20000);
    qInfo("the nested page showed after %lld ms", clock.elapsed());

    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    m_page->view()->insertBeforeEnd(nested);
    clock.restart();
    QVERIFY(m_page->navigateAndWait(m_page->path(u"other.html"_s)));
    QCOMPARE(m_page->evaluate(u"document.getElementById('other').textContent"_s).toString(), u"OTHER"_s);
    qInfo("left during its insertion after %lld ms", clock.elapsed());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPageView test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageView.moc"
