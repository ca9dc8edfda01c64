/*
 * Exercises PageView against a real Qt WebEngine view shown offscreen. Each test gets a fresh
 * temporary folder and a freshly shown view, writes pages into that folder, and navigates to them.
 * Results are checked through JavaScript run in the page or through the view's bodyHtml callback.
 * initTestCase writes the generated style sheet once and installs StyleSheetScheme on the default
 * profile, so pages that link it under any of the c:/ spellings are styled from that one file. The
 * cases cover path resolution, documentComplete firing once per top-level load, insertion that
 * keeps every character, right-to-left layout, and loads that are overtaken or whose file has
 * vanished.
 */
#include <memory>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "PageView.h"
#include "StyleSheet.h"
#include "StyleSheetScheme.h"

using namespace Qt::StringLiterals;

// A real web view, offscreen: pages are files in a temporary folder, the style sheet is a
// generated Windows-1256 file served through StyleSheetScheme.
class TestPageView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void styleSheetServed_data();
    void styleSheetServed();
    void navigateResolvesPath_data();
    void navigateResolvesPath();
    void pageGoneBeforeLoading();
    void insertKeepsEveryCharacter();
    void insertIntoDocumentWithoutBody();
    void documentCompleteOncePerTopLevel_data();
    void documentCompleteOncePerTopLevel();
    void newerNavigationWins();
    void overtakenLoadsLeaveTheLastPage();
    void renderedContentIsVisible();

private:
    void writeFile(const QString &name, const QByteArray &bytes) const;
    void writeBlankPage(const QString &head, const QString &body = QString()) const;
    bool navigateAndWait(const QString &path);
    QVariant evaluate(const QString &script);
    QString bodyHtml();

    // Kept for the whole run, because the installed scheme serves the sheet from a file in this
    // folder.
    QTemporaryDir m_sheetDir;
    std::unique_ptr<StyleSheetScheme> m_scheme;
    // Recreated in init for every test, so no test sees another test's pages.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PageView> m_view;
};

namespace {

const QString spanHtml = u"<span class=\"class7\">متن</span>"_s;
const QString styleLink = u"<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"_s;
// A page whose own encoding differs from the sheet's: the sheet's charset must win.
const QString utf8Meta = u"<meta charset=\"utf-8\">"_s;

} // namespace

void TestPageView::initTestCase()
{
    // The sheet folder must exist before the sheet is written and handed to the scheme.
    QVERIFY(m_sheetDir.isValid());
    const QString sheetFile = m_sheetDir.filePath(u"iframe.css"_s);
    // class8's font name only survives if the bytes are read as Windows-1256.
    const QByteArray bytes = StyleSheet::toWindows1256(StyleSheet::text(
        {{7, {}, u"color:rgb(1, 2, 3)"_s}, {8, {}, u"font-family:\"گلستان\""_s}}));
    QFile file(sheetFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The scheme is given the sheet's path and is installed before any view is created in init.
    m_scheme = std::make_unique<StyleSheetScheme>(sheetFile);
    m_scheme->install(QWebEngineProfile::defaultProfile());
}

void TestPageView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_view = std::make_unique<PageView>(u"WebBrowser1"_s);
    // PageView creates its engine only on the first show, so every test starts with a view that is
    // already shown.
    m_view->resize(409, 418);
    m_view->show();
}

void TestPageView::cleanup()
{
    // The view is destroyed before its page folder is removed.
    m_view.reset();
    m_dir.reset();
}

void TestPageView::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile closes the file when it goes out of scope, before any navigation reads it.
    file.write(bytes);
}

void TestPageView::writeBlankPage(const QString &head, const QString &body) const
{
    // Every page declares UTF-8, unlike the Windows-1256 sheet it may link.
    writeFile(u"blank.html"_s,
              (u"<html><head>"_s + utf8Meta + head + u"</head><body>"_s + body + u"</body></html>"_s).toUtf8());
}

bool TestPageView::navigateAndWait(const QString &path)
{
    // The spy exists before navigate is called, so a completion signalled during the call is still
    // counted.
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    m_view->navigate(path);
    return complete.wait(30000);
}

// The answers arrive on the event loop; they are kept in shared state so that one arriving
// after the wait gave up writes nowhere it should not.
QVariant TestPageView::evaluate(const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_view->webView()->page()->runJavaScript(script, [answer](const QVariant &result) { *answer = result; });
    // qWaitFor spins the event loop, which is where the callback runs.
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return u"<no answer>"_s;
    return **answer;
}

QString TestPageView::bodyHtml()
{
    auto answer = std::make_shared<std::optional<QString>>();
    // Same pattern as evaluate: the callback fills shared state, and a late answer has nowhere
    // harmful to write.
    m_view->bodyHtml([answer](const QString &html) { *answer = html; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return u"<no answer>"_s;
    return **answer;
}

void TestPageView::styleSheetServed_data()
{
    QTest::addColumn<QString>("href");
    // Each row is a different spelling of the same sheet, using forward or back slashes, either
    // letter case, or a file URL. Every one must end up styled by the generated sheet.
    QTest::newRow("c:/iframe.css") << u"c:/iframe.css"_s;
    QTest::newRow("c:\\iframe.css") << u"c:\\iframe.css"_s;
    QTest::newRow("C:/IFRAME.CSS") << u"C:/IFRAME.CSS"_s;
    QTest::newRow("file:///c:/iframe.css") << u"file:///c:/iframe.css"_s;
    QTest::newRow("file:///C:/iframe.css") << u"file:///C:/iframe.css"_s;
}

void TestPageView::styleSheetServed()
{
    QFETCH(QString, href);
    writeBlankPage(styleLink.arg(href));
    QVERIFY(navigateAndWait(m_dir->filePath(u"blank.html"_s)));

    m_view->insertBeforeEnd(spanHtml + u"<b id=\"named\" class=\"class8\">x</b>"_s);
    // Polled, because insertBeforeEnd returns before the page holds the new nodes.
    QTRY_COMPARE(evaluate(u"document.querySelectorAll('.class7').length"_s).toInt(), 1);
    QVERIFY(bodyHtml().contains(spanHtml));
    QTRY_COMPARE(evaluate(u"getComputedStyle(document.querySelector('.class7')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
    // The element named "named" carries class8, whose font-family must decode to the Persian name.
    QVERIFY(evaluate(u"getComputedStyle(document.getElementById('named')).fontFamily"_s)
                .toString()
                .contains(u"گلستان"_s));
}

void TestPageView::navigateResolvesPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("libraryPageShown");
    // Paths are relative to the test folder. A leading backslash marks a row in Windows form,
    // which navigateResolvesPath joins using backslashes throughout.
    QTest::newRow("as written") << u"blank.html"_s << true;
    QTest::newRow("backslashes, other case") << u"\\BLANK.Html"_s << true;
    // When the path names no file, or names a folder, the library page is not shown. The checks
    // below still expect the page that is shown to take insertions and styles.
    QTest::newRow("missing page") << u"\\missing\\blank.html"_s << false;
    QTest::newRow("folder, not a file") << u"/"_s << false;
}

void TestPageView::navigateResolvesPath()
{
    QFETCH(QString, path);
    QFETCH(bool, libraryPageShown);
    writeBlankPage(styleLink.arg(u"c:/iframe.css"_s), u"<p id=\"library\">x</p>"_s);
    QString full = m_dir->path() + u'/' + path;
    // For a folder /tmp/x and the row \BLANK.Html, full becomes \tmp\x\BLANK.Html. Every
    // separator, the folder's included, is a backslash.
    if (path.startsWith(u'\\'))
        full = QDir::toNativeSeparators(m_dir->path()).replace(u'/', u'\\') + path;
    // documentComplete is expected even when the library page is missing.
    QVERIFY(navigateAndWait(full));

    QCOMPARE(evaluate(u"document.getElementById('library') !== null"_s).toBool(), libraryPageShown);
    m_view->insertBeforeEnd(spanHtml);
    QTRY_VERIFY(bodyHtml().contains(spanHtml));
    // The built-in page links the generated sheet too, so the content keeps its styles.
    QTRY_COMPARE(evaluate(u"getComputedStyle(document.querySelector('.class7')).color"_s).toString(),
                 u"rgb(1, 2, 3)"_s);
    // The body's direction is right to left whether the library page or the built-in page is
    // shown.
    QCOMPARE(evaluate(u"getComputedStyle(document.body).direction"_s).toString(), u"rtl"_s);
}

void TestPageView::pageGoneBeforeLoading()
{
    writeBlankPage(QString());
    const QString page = m_dir->filePath(u"blank.html"_s);
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    m_view->navigate(page);
    // The engine reads the file later, on the event loop: by then it is gone.
    QVERIFY(QFile::remove(page));
    QVERIFY(complete.wait(30000));
    m_view->insertBeforeEnd(spanHtml);
    QTRY_VERIFY(bodyHtml().contains(spanHtml));
    // A short pause gives any late second completion time to arrive before the count is taken.
    QTest::qWait(300);
    QCOMPARE(complete.count(), 1);
}

void TestPageView::insertKeepsEveryCharacter()
{
    writeBlankPage(QString());
    QVERIFY(navigateAndWait(m_dir->filePath(u"blank.html"_s)));
    // Everything that could end or bend a JavaScript string literal, as raw HTML text (no "<"
    // or "&", so the HTML parser keeps it as it is).
    const QString text = u"\"quotes' \\ back\\slash ${x} `tick` \\u0041 */ //\nنو خط \u2028\u2029 "_s
        + QString::fromUcs4(U"\U0001F4D6") + u" ی ي\u200c"_s;
    // An empty pre goes in first, so the check below can confirm that the second insertion
    // appended after it.
    m_view->insertBeforeEnd(u"<pre id=\"first\"></pre>"_s);
    m_view->insertBeforeEnd(u"<div id=\"t\">"_s + text + u"</div>"_s);
    // The guard answers an empty string while the div is missing, so QTRY keeps polling until
    // textContent matches the text exactly.
    QTRY_COMPARE(evaluate(u"document.getElementById('t') ? document.getElementById('t').textContent : ''"_s)
                     .toString(),
                 text);
    // Appending keeps what was there: both insertions, in order.
    QCOMPARE(evaluate(u"document.body.firstElementChild.id + ' ' + document.body.lastElementChild.id"_s)
                 .toString(),
             u"first t"_s);
}

void TestPageView::insertIntoDocumentWithoutBody()
{
    // The script removes the body as soon as the DOM is ready, so insertion finds no body.
    writeBlankPage(u"<script>addEventListener('DOMContentLoaded', () => document.body.remove());</script>"_s,
                   u"<p>gone</p>"_s);
    QVERIFY(navigateAndWait(m_dir->filePath(u"blank.html"_s)));
    QCOMPARE(evaluate(u"document.body === null"_s).toBool(), true);
    m_view->insertBeforeEnd(spanHtml);
    // Once the insertion has run, the body holds exactly the inserted span and nothing else.
    QTRY_COMPARE(bodyHtml(), spanHtml);
}

void TestPageView::documentCompleteOncePerTopLevel_data()
{
    QTest::addColumn<QString>("body");
    // The frame's onload sets the page title, which is what the test waits on.
    QTest::newRow("iframe in the page")
        << u"<iframe src=\"frame.html\" onload=\"document.title='frame loaded'\"></iframe>"_s;
    QTest::newRow("iframe added after the page finished")
        << u"<script>addEventListener('load', () => setTimeout(() => {"
           " const f = document.createElement('iframe'); f.onload = () => document.title = 'frame loaded';"
           " f.src = 'frame.html'; document.body.appendChild(f); }, 300));</script>"_s;
}

void TestPageView::documentCompleteOncePerTopLevel()
{
    QFETCH(QString, body);
    writeFile(u"frame.html"_s, "<html><body><p>frame</p></body></html>");
    writeBlankPage(QString(), body);
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    m_view->navigate(m_dir->filePath(u"blank.html"_s));
    // The test waits for the frame's title, not for documentComplete, because a frame load must
    // not signal completion.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->webView()->title(), u"frame loaded"_s, 30000);
    QTest::qWait(500);
    // Exactly one completion, the top-level load, even after a further 500 ms.
    QCOMPARE(complete.count(), 1);
}

void TestPageView::newerNavigationWins()
{
    writeFile(u"first.html"_s, "<html><body><p id=\"first\">1</p></body></html>");
    writeFile(u"second.html"_s, "<html><body><p id=\"second\">2</p></body></html>");
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    m_view->navigate(m_dir->filePath(u"first.html"_s));
    // Issued at once after the first navigate, before the first page can finish loading.
    m_view->navigate(m_dir->filePath(u"second.html"_s));
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() >= 1, 30000);
    QTest::qWait(500);
    // Each completion the reader sees is of a document that is there: the last one.
    QCOMPARE(complete.count(), 1);
    // The completion that was signalled belongs to the second page, which is the one displayed.
    QCOMPARE(evaluate(u"document.getElementById('second') !== null"_s).toBool(), true);
}

void TestPageView::overtakenLoadsLeaveTheLastPage()
{
    // A reader holding the next-page arrow starts a load every few milliseconds; the
    // loads it overtakes are cancelled, and none of them may put the built-in empty page
    // in place of the library's.
    writeBlankPage(QString(), u"<hr id=\"blank\">"_s);
    const QString page = m_dir->filePath(u"blank.html"_s);
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    for (int step = 0; step < 40; ++step) {
        m_view->navigate(page);
        // The wait 1 + (step * 7) % 30 varies from 1 to 30 ms. Step 0 waits 1 ms, step 1 waits 8
        // ms, and step 5 waits 6 ms, since 35 % 30 is 5.
        QTest::qWait(1 + (step * 7) % 30);
    }
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() >= 1, 30000);
    QTest::qWait(1000);
    // The final body is exactly the library page's, with nothing from the built-in page.
    QCOMPARE(bodyHtml(), u"<hr id=\"blank\">"_s);
}

void TestPageView::renderedContentIsVisible()
{
    writeBlankPage(styleLink.arg(u"c:/iframe.css"_s));
    QVERIFY(navigateAndWait(m_dir->filePath(u"blank.html"_s)));
    m_view->insertBeforeEnd(u"<div style=\"background:rgb(0, 128, 0);width:200px;height:150px\"></div>"_s);
    const QColor green(0, 128, 0);
    // Samples every fourth pixel each way. At a pixel ratio of 1, the 200 by 150 block gives about
    // 50 by 37 hits, so more than 1000 means it has been painted.
    auto greenPixels = [&] {
        // Colours are compared exactly, so only pixels of the block's own green count.
        const QImage image = m_view->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                count += image.pixelColor(x, y) == green;
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(greenPixels() > 1000, 10000);
    // Right to left: the block sits against the right edge of the view.
    const QImage image = m_view->grab().toImage();
    // In a view 409 wide, 30 px from the right edge falls inside the 200 px block, and 30 px from
    // the left edge falls outside it.
    QCOMPARE(image.pixelColor(image.width() - 30, 30), green);
    QVERIFY(image.pixelColor(30, 30) != green);
}

int main(int argc, char **argv)
{
    // Qt WebEngine requires custom URL schemes to be registered before the QApplication is
    // constructed.
    StyleSheetScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageView test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageView.moc"
