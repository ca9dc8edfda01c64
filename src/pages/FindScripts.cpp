/*
 * Builds the JavaScript sources that the page's find runs inside the page. collectTexts removes
 * old marks and gathers the visible text nodes, keeping the list in window.ganjineFindNodes and
 * returning their texts. mark wraps stretches of those nodes in styled spans, showCurrent restyles
 * the spans of one hit and scrolls to it, and clear removes every span. The offsets handed to mark
 * must be measured against the texts the last collectTexts returned, since mark finds its nodes by
 * their index in that list. Each script is one self-invoking function whose return value is the
 * result.
 */
#include "pages/FindScripts.h"

namespace FindScripts {

namespace {

// Every hit and the current one: the colours of a found word in most programs, apart from the
// search window's yellow and maroon.
const char *foundStyle = "background:#ffd58a;color:#000";
// The current hit takes a deeper orange than the other hits.
const char *currentStyle = "background:#ff8c1a;color:#000";

// Unwraps each span by moving its children before it and removing it; normalize then joins the
// split text nodes again, so the page's text nodes are as they were before marking. Clearing the
// node list makes a later mark return 0 until texts are collected again.
QString clearBody()
{
    return QStringLiteral("for (const found of document.querySelectorAll('span[data-ganjine-found]')) {"
                          "  const parent = found.parentNode;"
                          "  while (found.firstChild) parent.insertBefore(found.firstChild, found);"
                          "  parent.removeChild(found);"
                          "  parent.normalize();"
                          "}"
                          "window.ganjineFindNodes = null;");
}

} // namespace

// Old marks are cleared first, so no earlier span splits the texts collected now.
QString collectTexts()
{
    // Text in script, style and their kind is no text a reader sees.
    return QStringLiteral("(function () {") + clearBody()
        + QStringLiteral("const hidden = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE', 'TEXTAREA', 'TITLE']);"
                         "const nodes = [];"
                         "if (document.body) {"
                         "  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {"
                         "    acceptNode(node) {"
                         "      for (let e = node.parentElement; e; e = e.parentElement)"
                         "        if (hidden.has(e.tagName)) return NodeFilter.FILTER_REJECT;"
                         "      return NodeFilter.FILTER_ACCEPT;"
                         "    }});"
                         "  for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);"
                         "}"
                         "window.ganjineFindNodes = nodes;"
                         "return nodes.map(node => node.data);"
                         "})()");
}

QString mark(const QList<PageEngine::FoundMark> &marks)
{
    // A JavaScript array of arrays: the marks (hit 0, node 3, 5 to 9) and (hit 1, node 3, 12 to
    // 15) give "[0,3,5,9],[1,3,12,15]".
    QString list;
    for (const PageEngine::FoundMark &found : marks) {
        if (!list.isEmpty())
            list += u',';
        list += QStringLiteral("[%1,%2,%3,%4]").arg(found.hit).arg(found.node).arg(found.start).arg(found.end);
    }
    // From the last stretch to the first: cutting a node keeps the offsets before the cut.
    return QStringLiteral("(function (marks) {"
                          "const nodes = window.ganjineFindNodes;"
                          "if (!nodes) return 0;"
                          "let made = 0;"
                          "for (let i = marks.length - 1; i >= 0; --i) {"
                          "  const [hit, index, start, end] = marks[i];"
                          "  const node = nodes[index];"
                          "  if (!node || !node.parentNode || end > node.data.length) continue;"
                          "  const range = document.createRange();"
                          "  range.setStart(node, start);"
                          "  range.setEnd(node, end);"
                          "  const found = document.createElement('span');"
                          "  found.setAttribute('data-ganjine-found', String(hit));"
                          "  found.style.cssText = '%1';"
                          "  range.surroundContents(found);"
                          "  ++made;"
                          "}"
                          "return made;"
                          "})([%2])")
        .arg(QString::fromLatin1(foundStyle), list);
}

// Every span of the given hit takes the current style and every other span the plain one; a hit
// split over several text nodes has several spans, and the first is scrolled to the middle of the
// view. Returns false when the hit has no span.
QString showCurrent(int hit)
{
    return QStringLiteral("(function (hit) {"
                          "let first = null;"
                          "for (const found of document.querySelectorAll('span[data-ganjine-found]')) {"
                          "  const current = found.getAttribute('data-ganjine-found') === String(hit);"
                          "  found.style.cssText = current ? '%1' : '%2';"
                          "  if (current && !first) first = found;"
                          "}"
                          "if (first) first.scrollIntoView({block: 'center', inline: 'nearest'});"
                          "return first !== null;"
                          "})(%3)")
        .arg(QString::fromLatin1(currentStyle), QString::fromLatin1(foundStyle))
        .arg(hit);
}

QString clear()
{
    // The same removal as at the start of collectTexts, run on its own.
    return QStringLiteral("(function () {") + clearBody() + QStringLiteral("})()");
}

} // namespace FindScripts
