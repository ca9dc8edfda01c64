#pragma once

#include <QObject>
#include <QUrl>

// What the program's scripts inside a book page report back, through the page's web channel.
// Each report names the document it comes from, so a report of a document that has since been
// replaced can be told apart.
class PageReports : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    // The document at url has been parsed: its own head and body exist.
    void documentReady(const QString &url) { emit ready(QUrl(url)); }
    // Everything inserted into the document at url so far is in place.
    void insertionFinished(const QString &url) { emit inserted(QUrl(url)); }

signals:
    void ready(const QUrl &url);
    void inserted(const QUrl &url);
};
