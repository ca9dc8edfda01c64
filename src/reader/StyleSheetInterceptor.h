#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Library pages were written for a viewer that kept its style sheet at "c:/iframe.css". Where a
// page's link resolves to the file URL of that old place, the request is sent on to the "c"
// scheme, which serves the sheet this program generated.
class StyleSheetInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit StyleSheetInterceptor(QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // True for file:///c:/iframe.css in any letter case and with either kind of slash.
    static bool isOldSheetUrl(const QUrl &url);
};
