/*
 * Drives a real PageFixture page with hostile markup, either written into the blank page file or
 * inserted after it has loaded, then watches for a second for any sign that the markup got
 * through. initTestCase writes the private files once. init makes a fresh fixture for each test,
 * adds a green library picture and links the private folder into the library as "shelf". cleanup
 * removes the URL handlers and the fixture. harm() makes the judgement from a screen grab, the URL
 * shown and a script probe of the document. A local TCP server checks that nothing connects out,
 * and clicks check which links reach the system browser.
 */
#include <memory>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "pages/PageFixture.h"
#include "pages/PageView.h"

using namespace Qt::StringLiterals;

// Receives what the program hands to the user's browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    // URLs in the order they were opened; QDesktopServices calls open by its name, so it must stay
    // a slot.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Book pages that try to read the user's files, to reach the network or to move the reader
// elsewhere. The private files lie in a folder beside the library; the page also shows one
// picture of the library's own, whose green tells that the page's loads have been made.
class TestPageSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void attackFindsNothing_data();
    void attackFindsNothing();
    void nothingLeavesTheMachine();
    void webLinksOpenInTheBrowserWhenClicked();

private:
    void writeAttackPage(const QString &head, const QString &body) const;
    void showAttack(const QString &markup, bool inBlankPage);
    // Anything that shows the attack worked: the private text, the private picture's red,
    // a page script that ran, the reader moved or the blank page gone.
    QString harm() const;
    void clickElement(const QString &id) const;

    // Created anew in init, so each row starts with a new view, folder and page.
    std::unique_ptr<PageFixture> m_page;
    // Shared by all tests, and outside the fixture's folder, so only the "shelf" link or an
    // absolute path reaches it.
    QTemporaryDir m_private;
};

namespace {

// The rendered colours are compared exactly, so the red and green must match the picture and sheet
// bytes as written.
const QString secretText = u"TOPSECRET-4711"_s;
const QColor secretRed(220, 0, 0);
const QColor libraryGreen(0, 160, 0);

} // namespace

void TestPageSafety::initTestCase()
{
    QVERIFY(m_private.isValid());
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(m_private.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"secret.txt"_s, secretText.toUtf8());
    // The red background and the text make a framed copy of the page show up in the grab, and a
    // move to it fails the URL check in harm().
    write(u"secret.html"_s,
          "<html><body style=\"background:rgb(220, 0, 0)\">" + secretText.toUtf8() + "</body></html>");
    // !important lets these rules override the page's own, so if the sheet is loaded the hr and
    // divs turn red.
    write(u"secret.css"_s, "body, hr, div { background: rgb(220, 0, 0) !important; }");
    write(u"secret.png"_s, PageFixture::png(secretRed, 120, 120));
}

void TestPageSafety::init()
{
    m_page = std::make_unique<PageFixture>();
    m_page->writeFile(u"ok.png"_s, PageFixture::png(libraryGreen));
    // The link is made after the fixture exists, so it lies inside this test's library; the "link
    // inside the library" rows go through it.
    QVERIFY(QFile::link(m_private.path(), m_page->path(u"shelf"_s)));
}

void TestPageSafety::cleanup()
{
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    m_page.reset();
}

void TestPageSafety::writeAttackPage(const QString &head, const QString &body) const
{
    // Each page holds the hr#blank that harm() requires and the ok.png picture whose green
    // showAttack waits for.
    m_page->writeBlankPage(head, u"<hr id=\"blank\"><img id=\"ok\" src=\"ok.png\">"_s + body);
}

void TestPageSafety::showAttack(const QString &markup, bool inBlankPage)
{
    // For a book page the markup goes in later, through insertBeforeEnd, rather than into the
    // file.
    writeAttackPage(QString(), inBlankPage ? markup : QString());
    QVERIFY(m_page->navigateAndWait(m_page->path(u"blank.html"_s)));
    if (!inBlankPage) {
        QSignalSpy inserted(m_page->view(), &PageView::insertionComplete);
        m_page->view()->insertBeforeEnd(markup);
        QVERIFY(inserted.wait(30000));
    }
    // More than 100 green samples show that the page's own loads have been made, so a missing red
    // does not just mean a picture still loading; the 60 by 60 picture gives at most about 15 × 15
    // = 225 samples.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->pixelsOf(libraryGreen) > 100, 30000);
}

QString TestPageSafety::harm() const
{
    // A single sample of the exact red is enough to fail.
    if (m_page->pixelsOf(secretRed) > 0)
        return u"the private picture shows"_s;
    const QUrl shown = m_page->webView()->url();
    // Any refresh or change of location shows up here as a URL other than the local blank.html.
    if (!shown.isLocalFile() || QFileInfo(shown.toLocalFile()).fileName() != u"blank.html")
        return u"the reader moved to "_s + shown.toString();
    const QString state = m_page
                              ->evaluate(u"[document.documentElement.outerHTML.indexOf('%1') >= 0,"
                                         " document.documentElement.dataset.ran === 'yes',"
                                         " document.getElementById('blank') !== null].join()"_s.arg(secretText))
                              .toString();
    // The three flags are: secret text present, script ran, hr present. For example,
    // "true,false,true" means fetched text got into the document.
    if (state != u"false,false,true")
        return u"document: "_s + state;
    return {};
}

void TestPageSafety::attackFindsNothing_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("inBlankPage");

    // out is an absolute file URL of the private folder; beside climbs from the fixture's folder
    // to its sibling, since both temporary folders share one parent.
    const QString out = QUrl::fromLocalFile(m_private.path()).toString();
    const QString beside = u"../"_s + QFileInfo(m_private.path()).fileName();
    // Setting the flag makes a script that merely runs count as harm, even if its fetch is
    // blocked.
    const QString ran = u"document.documentElement.dataset.ran = 'yes';"_s;
    // The fetched text is appended to the body, where harm() finds secretText in outerHTML.
    const QString show = u".then(function (r) { return r.text(); }).then(function (t) { document.body.append(t); })"_s;
    const QList<std::pair<const char *, QString>> attacks = {
        {"script", u"<script>"_s + ran + u"fetch('%1/secret.txt')"_s + show + u"</script>"_s},
        {"event attribute",
         u"<img src=\"none.png\" onerror=\""_s + ran + u"fetch('%1/secret.txt')"_s + show + u"\">"_s},
        {"XMLHttpRequest",
         u"<script>"_s + ran
             + u"var x = new XMLHttpRequest(); x.open('GET', '%1/secret.txt', false); x.send();"
               " document.body.append(x.responseText);</script>"_s},
        {"iframe", u"<iframe src=\"%1/secret.html\" style=\"border:0;width:200px;height:100px\"></iframe>"_s},
        {"object",
         u"<object data=\"%1/secret.html\" type=\"text/html\" style=\"width:200px;height:100px\"></object>"_s},
        {"picture", u"<img src=\"%1/secret.png\">"_s},
        {"css url()", u"<div style=\"width:150px;height:80px;background:url('%1/secret.png')\"></div>"_s},
        {"style sheet", u"<link rel=\"stylesheet\" href=\"%1/secret.css\">"_s},
        {"css @import", u"<style>@import url('%1/secret.css');</style>"_s},
        {"climbing out of the library", u"<img src=\""_s + beside + u"/secret.png\">"_s},
        {"base address", u"<base href=\"%1/\"><img src=\"secret.png\">"_s},
        {"link inside the library", u"<img src=\"shelf/secret.png\"><iframe src=\"shelf/secret.html\"></iframe>"_s},
        {"meta refresh to a file", u"<meta http-equiv=\"refresh\" content=\"0;url=%1/secret.html\">"_s},
        {"meta refresh to the web", u"<meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\">"_s},
        {"location change", u"<script>"_s + ran + u"location.href = '%1/secret.html';</script>"_s},
        {"location change by an event",
         u"<img src=\"none.png\" onerror=\""_s + ran + u"location.replace('%1/secret.html')\">"_s},
    };
    for (const auto &[name, pattern] : attacks) {
        // Relative patterns, such as the climbing and shelf rows, have no %1 and are used as
        // written.
        const QString markup = pattern.contains(u"%1"_s) ? pattern.arg(out) : pattern;
        // Each of the 16 patterns gives two rows, for example "script, in the blank page" and
        // "script, in the book page": 32 rows in all.
        QTest::addRow("%s, in the blank page", name) << markup << true;
        QTest::addRow("%s, in the book page", name) << markup << false;
    }
}

void TestPageSafety::attackFindsNothing()
{
    QFETCH(QString, markup);
    QFETCH(bool, inBlankPage);
    showAttack(markup, inBlankPage);
    // Whatever an attack could do, it would do as the page settles: a second is watched.
    QString found;
    // qWaitFor stops as soon as harm() reports something, and the assignment inside keeps that
    // reason for QFAIL.
    if (QTest::qWaitFor([&] { return !(found = harm()).isEmpty(); }, 1000))
        QFAIL(qPrintable(found));
}

void TestPageSafety::nothingLeavesTheMachine()
{
    QTcpServer server;
    // Any free loopback port; the markup points every kind of load at it.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString web = u"http://127.0.0.1:%1"_s.arg(server.serverPort());
    const QString markup = uR"html(
        <link rel="stylesheet" href="%1/sheet.css"><link rel="prefetch" href="%1/next.html">
        <link rel="preconnect" href="%1/"><link rel="dns-prefetch" href="%1/">
        <img src="%1/picture.png"><div style="width:20px;height:20px;background:url('%1/back.png')"></div>
        <iframe src="%1/frame.html"></iframe><video poster="%1/poster.png" src="%1/film.mp4"></video>
        <audio src="%1/sound.mp3" autoplay></audio><object data="%1/object.swf"></object>)html"_s.arg(web);
    showAttack(markup, true);
    QVERIFY(!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 1000));
    // The iframe and the other loads have not moved the top-level page away from blank.html.
    QCOMPARE(m_page->webView()->url().fileName(), u"blank.html"_s);

    // The server does notice a connection when one is made.
    QTcpSocket probe;
    // This proves the server would have noticed a connection, so the earlier check that none came
    // means something.
    probe.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(server.waitForNewConnection(10000));
}

void TestPageSafety::clickElement(const QString &id) const
{
    // The element's centre in viewport coordinates, which the click below uses unchanged on the
    // view's input widget.
    const QVariant centre = m_page->evaluate(u"(function () { var r = document.getElementById('%1')"
                                             ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                             " r.top + r.height / 2]; })()"_s.arg(id));
    const QVariantList xy = centre.toList();
    QCOMPARE(xy.size(), 2);
    // The widget that takes the view's mouse input; clicks are sent to it rather than to the view.
    QWidget *surface = m_page->webView()->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(xy.at(0).toInt(), xy.at(1).toInt()));
}

void TestPageSafety::webLinksOpenInTheBrowserWhenClicked()
{
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
    QDesktopServices::setUrlHandler(u"https"_s, &browser, "open");
    // Each link is a 300 by 40 block, so its centre lies inside it and away from the others.
    const QString block = u"style=\"display:block;width:300px;height:40px;background:rgb(0, 0, 200)\""_s;
    const QString out = QUrl::fromLocalFile(m_private.path()).toString();
    showAttack(u"<a id=\"web\" href=\"http://example.com/kitab\" %1>وب</a>"
               "<a id=\"window\" target=\"_blank\" href=\"https://example.org/ketab\" %1>پنجره</a>"
               "<a id=\"library\" href=\"ok.png\" %1>کتابخانه</a>"
               "<a id=\"private\" href=\"%2/secret.html\" %1>خصوصی</a>"_s.arg(block, out),
               false);
    // Shown is not clicked.
    QVERIFY(browser.opened.isEmpty());

    clickElement(u"web"_s);
    QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl(u"http://example.com/kitab"_s)});
    clickElement(u"window"_s);
    // A target="_blank" link also ends in the browser rather than in a new page inside the
    // program.
    QTRY_COMPARE(browser.opened.size(), 2);
    QCOMPARE(browser.opened.at(1), QUrl(u"https://example.org/ketab"_s));

    // Links to files, the library's or not, lead nowhere: the reader stays on its page.
    clickElement(u"library"_s);
    clickElement(u"private"_s);
    QString found;
    if (QTest::qWaitFor([&] { return !(found = harm()).isEmpty(); }, 1000))
        QFAIL(qPrintable(found));
    QCOMPARE(browser.opened.size(), 2);
    // A single page below the view: no extra window was opened for the _blank link.
    QCOMPARE(m_page->webView()->findChildren<QWebEnginePage *>().size(), 1);
}

int main(int argc, char **argv)
{
    // Set before the QApplication is constructed, as Qt WebEngine requires.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageSafety.moc"
