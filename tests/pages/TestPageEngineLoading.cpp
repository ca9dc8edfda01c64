/*
 * Checks that PageView maps the web engine module only when it is first shown, that pages then
 * load and take insertions through it, and how PageEngineLoader reports failures and chooses among
 * candidate paths. Presence is read from /proc/self/maps, so the checks need a procfs. Each test
 * builds its own view or temporary folder. main sets shared OpenGL contexts before the
 * QApplication exists.
 */
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pages/PageEngineLoader.h"
#include "pages/PageView.h"

using namespace Qt::StringLiterals;

// This test links no web engine library itself, so what the process has mapped shows what
// the page display loaded, and when.
class TestPageEngineLoading : public QObject
{
    Q_OBJECT

private slots:
    void engineLoadedOnlyWhenFirstShown();
    void pagesShowThroughTheLoadedEngine();
    void loaderSaysWhyItFailed_data();
    void loaderSaysWhyItFailed();
    void loaderTakesTheFirstModuleThatLoads();
};

namespace {

bool mapped(const QString &fileNamePart)
{
    // If the map cannot be opened, this returns false: the not-mapped checks then pass and the
    // mapped checks fail.
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // A plain substring search, so any mapped file whose path contains fileNamePart counts.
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
    // Setting the sheet, the colour and the size must not have started the engine.
    QVERIFY(!view.hasEngine());
    QVERIFY(!mapped(module));
    QVERIFY(!mapped(u"libQt6WebEngineCore"_s));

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
    QVERIFY(complete.wait(30000));
    // Inserted only after completion, so the paragraph goes into the loaded document.
    view.insertBeforeEnd(u"<p id=\"p1\">متن</p>"_s);
    QVERIFY(inserted.wait(30000));

    QString body;
    // bodyHtml answers through a callback on the event loop, so the test polls until it arrives,
    // for up to 10 s.
    view.bodyHtml([&body](const QString &html) { body = html; });
    QTRY_VERIFY_WITH_TIMEOUT(!body.isEmpty(), 10000);
    // The paragraph lies right after the page's own hr, showing that it went to the end of the
    // existing body.
    QVERIFY(body.contains(u"<hr id=\"blank\"><p id=\"p1\">متن</p>"_s));
}

void TestPageEngineLoading::loaderSaysWhyItFailed_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file in the module's place; empty: none
    QTest::addColumn<QString>("why");
    // The loader's own words when nothing is there, the system's (through QLibrary) otherwise.
    QTest::newRow("no module") << QByteArray() << u"not found in"_s;
    QTest::newRow("not a library") << QByteArray("<html>not a library</html>") << u"Cannot load library"_s;
    QTest::newRow("truncated library") << QByteArray("\x7f"
                                                     "ELF\x02\x01\x01")
                                       << u"Cannot load library"_s;
}

void TestPageEngineLoading::loaderSaysWhyItFailed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(PageEngineLoader::moduleFileName());
    // An empty content leaves nothing at the path, which is the "no module" row.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString error;
    QVERIFY(!PageEngineLoader::loadFrom({path}, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
}

void TestPageEngineLoading::loaderTakesTheFirstModuleThatLoads()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(PageEngineLoader::moduleFileName());
    // The error starts out non-empty, so the check below shows that a successful load clears it.
    QString error = u"not cleared"_s;
    // The missing first path must be skipped rather than end the search; the last candidate is
    // expected to load in the test environment.
    QVERIFY(PageEngineLoader::loadFrom({missing, PageEngineLoader::candidates().last()}, &error) != nullptr);
    QVERIFY(error.isEmpty());
}

int main(int argc, char **argv)
{
    // Must be set before the QApplication is constructed, which Qt WebEngine requires.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageEngineLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageEngineLoading.moc"
