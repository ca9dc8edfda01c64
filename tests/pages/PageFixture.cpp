/*
 * Builds one shown PageView in front of its own temporary folder, with the generated sheet set
 * before the view is shown. Helpers write files into that folder, navigate and block until
 * documentComplete, and read the result back through a page script, the body markup or a grab of
 * the widget. Each fixture owns both its folder and its view, so destroying it removes the files
 * and the page together.
 */
#include "pages/PageFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QWebEngineView>

#include "pages/PageView.h"
#include "store/StyleSheet.h"
#include "support/PageProbes.h"

using namespace Qt::StringLiterals;

PageFixture::PageFixture()
    : m_dir(std::make_unique<QTemporaryDir>()),
      m_view(std::make_unique<PageView>(u"WebBrowser1"_s))
{
    // The sheet is given before show(), which is when the view starts its engine
    // (TestPageEngineLoading checks this), so the first page already has it.
    m_view->setPageStyleSheet(sheet());
    m_view->resize(409, 418);
    m_view->show();
}

PageFixture::~PageFixture() = default;

QByteArray PageFixture::sheet()
{
    // Tests compare the computed colour with the exact string "rgb(1, 2, 3)", so this rule text
    // and their expectations must change together.
    return StyleSheet::toWindows1256(
        StyleSheet::text({{7, {}, u"color:rgb(1, 2, 3)"_s}, {8, {}, u"font-family:\"گلستان\""_s}}));
}

QByteArray PageFixture::png(const QColor &color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The result of save() is not checked: an encoding failure would return empty bytes.
    image.save(&buffer, "PNG");
    return bytes;
}

QString PageFixture::path(const QString &name) const
{
    return m_dir->filePath(name);
}

void PageFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    // QVERIFY only returns from this helper, so on failure the calling test goes on with the file
    // unwritten.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void PageFixture::writeBlankPage(const QString &head, const QString &body) const
{
    writeFile(
        u"blank.html"_s,
        (u"<html><head><meta charset=\"utf-8\">"_s + head + u"</head><body>"_s + body + u"</body></html>"_s).toUtf8());
}

bool PageFixture::navigateAndWait(const QString &path) const
{
    // The spy is attached before navigate() so that an early completion is still counted; wait()
    // gives false after 30 s without one.
    QSignalSpy complete(m_view.get(), &PageView::documentComplete);
    m_view->navigate(path);
    return complete.wait(30000);
}

QWebEngineView *PageFixture::webView() const
{
    return PageProbes::webView(*m_view);
}

QVariant PageFixture::evaluate(const QString &script) const
{
    return PageProbes::evaluate(webView()->page(), script);
}

QString PageFixture::bodyHtml() const
{
    return PageProbes::bodyHtml(*m_view);
}

int PageFixture::pixelsOf(const QColor &color) const
{
    // Only every fourth column and row is sampled: a 409 by 418 grab gives 103 × 105 = 10,815
    // samples, so counts are in samples, not pixels.
    const QImage image = m_view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            count += image.pixelColor(x, y) == color;
    return count;
}
