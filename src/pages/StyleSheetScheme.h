#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// Serves the generated style sheet to the book pages. Library pages link it by the absolute
// path "c:/iframe.css" (or "c:\iframe.css"): the web engine reads "c:" as a URL scheme, so a
// handler for scheme "c" answers it; PageRequestFilter sends the same path on here where it
// arrives as a file URL. The sheet is held in memory: reading a library needs no writable
// folder.
class StyleSheetScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // Registers scheme "c" with the web engine. Must run before the QApplication exists.
    static void registerScheme();
    static QByteArray schemeName();
    // The URL that old file requests for the sheet are sent on to.
    static QUrl sheetUrl();
    // True for the one path of scheme "c" that is served, "/iframe.css" in any letter case
    // and with either kind of slash.
    static bool isSheetPath(const QString &path);

    explicit StyleSheetScheme(QObject *parent = nullptr);

    // The generated sheet, Windows-1256 bytes; served from the next request on.
    void setSheet(const QByteArray &sheet) { m_sheet = sheet; }
    const QByteArray &sheet() const { return m_sheet; }
    // Installs the handler on profile in place of any handler of scheme "c".
    void install(QWebEngineProfile *profile);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QByteArray m_sheet;
};
