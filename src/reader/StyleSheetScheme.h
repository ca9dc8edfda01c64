#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class StyleSheetInterceptor;

// Serves the generated style sheet to the book pages. Library pages link it by the old
// absolute path "c:/iframe.css" (or "c:\iframe.css"): the web engine reads "c:" as a URL
// scheme, so a handler for scheme "c" answers it, and a request interceptor catches the
// same path where it arrives as a file URL. The sheet itself is generated into a per-user
// writable file, since neither drive C nor the library folder may be writable.
class StyleSheetScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // Registers scheme "c" with the web engine. Must run before the QApplication exists.
    static void registerScheme();
    static QByteArray schemeName();
    // The URL that the interceptor sends old file requests on to.
    static QUrl sheetUrl();
    // True for the one path of scheme "c" that is served, "/iframe.css" in any letter case
    // and with either kind of slash.
    static bool isSheetPath(const QString &path);

    // sheetFile: the generated sheet, Windows-1256 bytes; read anew at every request.
    explicit StyleSheetScheme(const QString &sheetFile, QObject *parent = nullptr);
    ~StyleSheetScheme() override;

    // Installs the scheme handler and the interceptor on profile. The profile keeps one
    // interceptor only: this replaces any set before.
    void install(QWebEngineProfile *profile);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QString m_sheetFile;
    StyleSheetInterceptor *m_interceptor;
};
