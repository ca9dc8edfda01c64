#pragma once

#include <memory>

#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

class PageView;
class QWebEngineView;

// A real page display, shown offscreen at the reader's size, in front of a temporary library
// folder. Its generated sheet gives class7 the colour rgb(1, 2, 3) and class8 a Persian font
// name that only survives if the sheet is read as Windows-1256.
class PageFixture
{
public:
    PageFixture();
    ~PageFixture();

    PageView *view() const { return m_view.get(); }
    // The web view behind the display.
    QWebEngineView *webView() const;
    QString path(const QString &name) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;
    // A blank page in UTF-8 (the sheet's own charset must still win) with head and body.
    void writeBlankPage(const QString &head, const QString &body = QString()) const;
    bool navigateAndWait(const QString &path) const;
    // Runs script in the program's world of the page and waits for the answer.
    QVariant evaluate(const QString &script) const;
    QString bodyHtml() const;
    // Pixels of exactly this colour in the view's picture, counted on a 4-pixel grid.
    int pixelsOf(const QColor &color) const;

    static QByteArray sheet();
    static QByteArray png(const QColor &color, int width = 60, int height = 60);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PageView> m_view;
};
