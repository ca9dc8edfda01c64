#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// The web engine's side of the page view. It lives in a module of its own (the web engine's
// libraries are most of what the program would otherwise load and relocate at start), which
// PageView loads when a page is first shown. Plain C++ with callbacks: no Qt meta-object
// crosses the module's edge.
class PageEngine
{
public:
    // What the engine reports back, called on the event loop.
    struct Events
    {
        std::function<void()> documentComplete;
        std::function<void()> insertionComplete;
    };

    virtual ~PageEngine() = default;

    // The widget that shows the pages; owned by the parent the engine was made with.
    virtual QWidget *widget() = 0;
    // Loads a page file whose path has already been resolved against the file system.
    virtual void navigate(const QString &file) = 0;
    virtual void insertBeforeEnd(const QString &html) = 0;
    virtual void evaluate(const QString &script, const std::function<void(const QVariant &)> &callback) = 0;
    virtual void setPageStyleSheet(const QByteArray &sheet) = 0;
    virtual void setPageColor(const QColor &color) = 0;
    // The page's zoom, 1.0 for its own size; kept across navigations.
    virtual void setZoomFactor(double factor) = 0;

    // Find in the page. One stretch of a text node to mark as part of hit number hit.
    struct FoundMark
    {
        int hit = 0;
        int node = 0;
        qsizetype start = 0;
        qsizetype end = 0;
    };
    // Takes the marks of an earlier find away and hands over the texts of the document's
    // visible text nodes in document order; the nodes are remembered for markFound.
    virtual void findTexts(const std::function<void(const QStringList &)> &callback) = 0;
    // Marks stretches of the nodes the last findTexts handed over, in document order.
    virtual void markFound(const QList<FoundMark> &marks) = 0;
    // Shows hit as the current one and scrolls it into view.
    virtual void showFound(int hit) = 0;
    // Takes the find's marks away; the page's own mark-up stays.
    virtual void clearFound() = 0;
};

// The one function the module exports, under the name kMakePageEngineSymbol.
using MakePageEngine = PageEngine *(*)(const QString &objectName, QWidget *parent, const PageEngine::Events &events);
inline constexpr char kMakePageEngineSymbol[] = "ganjineMakePageEngine";
