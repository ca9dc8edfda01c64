#include <cstdio>
#include <memory>

#include <csignal>
#include <sys/prctl.h>

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "pages/PageFixture.h"
#include "pages/PageView.h"

using namespace Qt::StringLiterals;

// Pages on an X display that offers no OpenGL, as on many virtual machines and remote
// displays: a private Xvfb, and the X platform told not to use GLX or EGL.
class TestPageViewWithoutOpenGL : public QObject
{
    Q_OBJECT

private slots:
    void pageIsDrawn();
};

void TestPageViewWithoutOpenGL::pageIsDrawn()
{
    PageFixture page;
    page.writeBlankPage(QString(), u"<hr id=\"blank\">"_s);
    QVERIFY(page.navigateAndWait(page.path(u"blank.html"_s)));
    QSignalSpy inserted(page.view(), &PageView::insertionComplete);
    page.view()->insertBeforeEnd(u"<div style=\"background:rgb(0, 128, 0);width:200px;height:150px\"></div>"_s);
    QVERIFY(inserted.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(page.pixelsOf(QColor(0, 128, 0)) > 1000, 20000);
}

namespace {

// Starts Xvfb on a display number it picks itself and returns that number, or -1.
int startDisplay(QProcess &xvfb)
{
    // A test that crashes must not leave its display behind.
    xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (!xvfb.waitForStarted(10000))
        return -1;
    while (!xvfb.canReadLine()) {
        if (!xvfb.waitForReadyRead(30000))
            return -1;
    }
    bool ok = false;
    const int display = xvfb.readLine().trimmed().toInt(&ok);
    return ok ? display : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QProcess xvfb;
    const int display = startDisplay(xvfb);
    if (display < 0) {
        std::fprintf(stderr, "TestPageViewWithoutOpenGL: could not start Xvfb\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    int status = 0;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        TestPageViewWithoutOpenGL test;
        status = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return status;
}

#include "TestPageViewWithoutOpenGL.moc"
