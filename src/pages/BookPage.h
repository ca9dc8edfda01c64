#pragma once

#include <QWebEnginePage>

class PageRequestFilter;

// The web page behind the reader's view. Book pages are documents, not programs: their own
// scripts and event attributes do not run (the program's scripts run in their own world),
// and the page never leaves the document the program loaded. A link to a web address opens
// in the user's browser when it is clicked.
class BookPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // filter: decides which files frames inside the page may show.
    BookPage(QWebEngineProfile *profile, const PageRequestFilter *filter, QObject *parent = nullptr);

    // True for the addresses a click may hand to the user's browser.
    static bool isWebAddress(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    const PageRequestFilter *m_filter;
};
