/*
 * Checks that the page display loads its web engine only when it is first shown. A PageView that
 * has only been built, styled and sized must not have the engine module or the web engine core
 * library mapped into the process. Showing it must map both. A second case navigates to a page
 * named with a different letter case, waits for documentComplete, and appends a paragraph with
 * insertBeforeEnd. It then reads the body back through the asynchronous bodyHtml callback.
 */
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "PageEngineLoader.h"
#include "PageView.h"

using namespace Qt::StringLiterals;

// This test links no web engine library itself, so what the process has mapped shows what
// the page display loaded, and when.
class TestPageEngineLoading : public QObject
{
    Q_OBJECT

private slots:
    void engineLoadedOnlyWhenFirstShown();
    void pagesShowThroughTheLoadedEngine();
};

namespace {

// Searches the process's own memory map under /proc for any mapping whose line contains the given
// text. If the map cannot be opened, the answer is false.
bool mapped(const QString &fileNamePart)
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(fileNamePart);
}

} // namespace

void TestPageEngineLoading::engineLoadedOnlyWhenFirstShown()
{
    const QString module = PageEngineLoader::moduleFileName();
    PageView view(u"WebBrowser1"_s);
    view.setPageStyleSheet("body { color: red; }");
    view.setPageColor(Qt::green);
    view.resize(409, 418);
    // Setting the style sheet, the colour and the size must not by themselves create the engine.
    QVERIFY(!view.hasEngine());
    QVERIFY(!mapped(module));
    QVERIFY(!mapped(u"libQt6WebEngineCore"_s));

    // No wait follows the show, so the engine has to be loaded by the time show returns.
    view.show();
    QVERIFY(view.hasEngine());
    QVERIFY(view.engineWidget());
    QVERIFY(mapped(module));
    QVERIFY(mapped(u"libQt6WebEngineCore"_s));
}

void TestPageEngineLoading::pagesShowThroughTheLoadedEngine()
{
    QTemporaryDir dir;
    QFile blank(dir.filePath(u"blank.html"_s));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    blank.write("<html><body><hr id=\"blank\"></body></html>");
    blank.close();

    PageView view(u"WebBrowser1"_s);
    QSignalSpy complete(&view, &PageView::documentComplete);
    QSignalSpy inserted(&view, &PageView::insertionComplete);
    // Written with the other kind of slash and letter case, as libraries name their pages.
    view.navigate(dir.path() + u"/BLANK.HTML"_s);
    // The insertion comes only after documentComplete, so it goes into the loaded document.
    QVERIFY(complete.wait(30000));
    view.insertBeforeEnd(u"<p id=\"p1\">متن</p>"_s);
    QVERIFY(inserted.wait(30000));

    QString body;
    // The HTML arrives later through a callback on the event loop, so it is polled with QTRY
    // rather than read at once.
    view.bodyHtml([&body](const QString &html) { body = html; });
    QTRY_VERIFY_WITH_TIMEOUT(!body.isEmpty(), 10000);
    // The paragraph directly follows the file's own hr. This shows that the differently cased path
    // found the file and that the text was appended at the body's end.
    QVERIFY(body.contains(u"<hr id=\"blank\"><p id=\"p1\">متن</p>"_s));
}

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageEngineLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageEngineLoading.moc"
