#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Library pages link their style sheet as "c:/iframe.css". Where a page's link resolves to the
// file URL "file:///c:/iframe.css", the request is sent on to the "c" scheme, which serves the
// sheet this program generated.
class StyleSheetInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit StyleSheetInterceptor(QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // True for file:///c:/iframe.css in any letter case and with either kind of slash.
    static bool isOldSheetUrl(const QUrl &url);
};
