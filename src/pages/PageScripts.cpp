#include "pages/PageScripts.h"

#include <algorithm>

#include <QFile>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace PageScripts {

namespace {

const QString loadKey = QStringLiteral("load");

// Characters of HTML sent to the page at once: a first slice small enough to arrive and be
// parsed in a moment, then large ones.
constexpr qsizetype firstSlice = 16384;
constexpr qsizetype slice = 1 << 20;

// The web channel's own client, shipped inside Qt's web channel library.
QString webChannelClient()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The web channel's script is missing from the Qt installation");
    return QString::fromUtf8(file.readAll());
}

const char readyReport[] = R"JS(
(function () {
  var reports = null, pending = [];
  window.ganjineReport = function (name, argument) {
    if (reports)
      reports[name](argument);
    else
      pending.push([name, argument]);
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    reports = channel.objects.pageReports;
    pending.forEach(function (call) { reports[call[0]](call[1]); });
  });
  function ready() { window.ganjineReport('documentReady', location.href); }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', ready);
  else
    ready();
})();
)JS";

// The text of an insertion arrives in slices, each written to a parser of its own document
// (no window: nothing in it loads or runs), in the body, as the body of the page would parse
// it. Nodes the parser has finished are moved into the page: at first only whole nodes of the
// body's top level, and once the text is all there, any node, a large element as an empty copy
// that receives its children and a long text cut after a space. Texts the parser cut anywhere
// (it cuts at 65,536 characters, even inside a word) are joined again before they move.
//
// Sizes count characters of text. The first piece fills several screens and is laid out in a
// moment; later pieces grow or shrink so that a frame takes about 50 to 100 ms, and the page
// stays free to scroll or to be left while the rest arrives. A long paragraph is laid out anew
// whole at every frame that adds to it: when even the smallest piece makes a slow frame, pieces
// double at every frame, so that a long paragraph costs a few layouts, not thousands.
const char inserter[] = R"JS(
(function (load, text, isFirst, isLast) {
  if (new URLSearchParams(location.search).get('load') !== load)
    return;
  if (!window.ganjineInsert) window.ganjineInsert = (function () {
    var firstPiece = 16384, smallest = 4096, largest = 1048576;
    var streams = [], moving = [], scheduled = false, waiting = false, running = false;
    var piece = firstPiece, lastFrame = 0, growing = false;

    function sizeOf(node) {
      return (node.nodeType === Node.ELEMENT_NODE ? node.textContent.length : (node.nodeValue || '').length) + 1;
    }
    function isSpace(code) { return code === 32 || (code >= 9 && code <= 13); }
    // Where to cut a long text so that the first part ends after a space: no word is cut.
    function cutAt(data, limit) {
      for (var i = Math.min(limit, data.length - 1); i > 0; --i)
        if (isSpace(data.charCodeAt(i - 1))) return i;
      for (var j = limit; j < data.length; ++j)
        if (isSpace(data.charCodeAt(j - 1))) return j;
      return -1;
    }
    // The parser may still add to the last node of a body it has not finished.
    function finishedNode(stream, node) {
      return stream.closed || node !== stream.doc.body.lastChild;
    }
    function join(stream, node) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        node.normalize();
      } else if (node.nodeType === Node.TEXT_NODE) {
        for (var next = node.nextSibling; next && next.nodeType === Node.TEXT_NODE && finishedNode(stream, next);
             next = node.nextSibling) {
          node.appendData(next.data);
          next.parentNode.removeChild(next);
        }
      }
    }
    // Moves about limit characters of content into the page. 'done': all is in place; 'more':
    // the piece is full; 'wait': the rest of the text has not arrived yet.
    function move(limit) {
      var whole = limit;
      while (limit > 0) {
        if (!moving.length) {
          if (!streams.length)
            return 'done';
          var into = document.body || document.documentElement;
          if (!into) { streams = []; return 'done'; }
          moving.push({ from: streams[0].doc.body, into: into, stream: streams[0] });
        }
        var top = moving[moving.length - 1], node = top.from.firstChild;
        if (top.stream && node && !finishedNode(top.stream, node))
          return 'wait';
        if (!node) {
          if (top.stream && !top.stream.closed)
            return 'wait';
          moving.pop();
          if (top.stream) streams.shift();
          else top.from.parentNode.removeChild(top.from);
          continue;
        }
        if (top.stream) join(top.stream, node);
        var size = sizeOf(node);
        if (size > whole && node.nodeType === Node.ELEMENT_NODE && node.firstChild) {
          var shell = node.cloneNode(false);
          top.into.appendChild(shell);
          moving.push({ from: node, into: shell, stream: null });
          continue;
        }
        if (size > whole && node.nodeType === Node.TEXT_NODE) {
          var cut = cutAt(node.data, limit);
          if (cut > 0 && cut < node.data.length) {
            node.splitText(cut);
            size = cut + 1;
          }
        } else if (size > limit && limit < whole) {
          return 'more';
        }
        top.into.appendChild(node);
        limit -= size;
      }
      return moving.length || streams.length ? 'more' : 'done';
    }
    function finished() { if (window.ganjineReport) window.ganjineReport('insertionFinished', location.href); }
    function frame(time) {
      scheduled = false;
      if (lastFrame) {
        var spent = time - lastFrame;
        if (growing || (spent > 100 && piece <= smallest)) {
          growing = true;
          piece *= 2;
        } else if (spent > 100) {
          piece = Math.max(smallest, piece / 2);
        } else if (spent < 50) {
          piece = Math.min(largest, piece * 2);
        }
      }
      lastFrame = time;
      step();
    }
    function step() {
      var result = move(piece);
      if (result === 'more') {
        if (!scheduled) { scheduled = true; requestAnimationFrame(frame); }
      } else {
        // Waiting for text is no slow frame.
        lastFrame = 0;
        if (result === 'done') {
          running = false;
          finished();
        }
      }
    }
    function start() {
      waiting = false;
      if (scheduled) return;
      if (!running) {
        running = true;
        piece = firstPiece;
        growing = false;
      }
      step();
    }
    return function (text, isFirst, isLast) {
      if (isFirst || !streams.length) {
        var doc = document.implementation.createHTMLDocument('');
        doc.open();
        // The body's insertion mode, and the page's own quirks, as the page's body would parse.
        doc.write(document.compatMode === 'CSS1Compat' ? '<!DOCTYPE html><body>' : '<body>');
        streams.push({ doc: doc, closed: false });
      }
      var stream = streams[streams.length - 1];
      stream.doc.write(text);
      if (isLast) {
        stream.doc.close();
        stream.closed = true;
      }
      if (document.readyState === 'loading') {
        if (!waiting) { waiting = true; document.addEventListener('DOMContentLoaded', start); }
      } else if (!waiting) {
        start();
      }
    };
  })();
  window.ganjineInsert(text, isFirst, isLast);
})
)JS";

// Deeper than any page a person writes: past it, a page of nested elements costs the parser and
// the insertion time that grows with the square of its depth.
constexpr qsizetype deepestNesting = 4096;

const QString cutNote = QStringLiteral(
    "<p dir=\"rtl\">ادامهٔ این صفحه نشان داده نمی‌شود: عناصر آن بیش از "
    "اندازه تودرتو است.</p>");

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Elements the parser closes by itself when another of their kind starts, and elements that
// never hold anything: neither deepens the page.
bool addsNoDepth(const QString &name)
{
    static const QStringList names{
        u"p"_s,    u"li"_s,    u"dt"_s,     u"dd"_s,    u"option"_s,   u"optgroup"_s, u"tr"_s,     u"td"_s,
        u"th"_s,   u"tbody"_s, u"thead"_s,  u"tfoot"_s, u"colgroup"_s, u"caption"_s,  u"rb"_s,     u"rt"_s,
        u"rp"_s,   u"rtc"_s,   u"html"_s,   u"head"_s,  u"body"_s,     u"area"_s,     u"base"_s,   u"br"_s,
        u"col"_s,  u"embed"_s, u"hr"_s,     u"img"_s,   u"image"_s,    u"input"_s,    u"keygen"_s, u"link"_s,
        u"meta"_s, u"param"_s, u"source"_s, u"track"_s, u"wbr"_s};
    return names.contains(name);
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(const QString &name)
{
    static const QStringList names{u"script"_s, u"style"_s,   u"textarea"_s, u"title"_s,    u"xmp"_s,
                                   u"iframe"_s, u"noembed"_s, u"noframes"_s, u"noscript"_s, u"plaintext"_s};
    return names.contains(name);
}

// The name of the tag whose name starts at at, in lower case; at is moved past it.
QString tagName(QStringView html, qsizetype &at)
{
    const qsizetype start = at;
    while (at < html.size() && !html[at].isSpace() && html[at] != u'/' && html[at] != u'>')
        ++at;
    return html.mid(start, at - start).toString().toLower();
}

// Past the ">" that ends a tag, a ">" inside a quoted attribute value not counted.
qsizetype pastTag(QStringView html, qsizetype at)
{
    QChar quote;
    for (; at < html.size(); ++at) {
        const QChar c = html[at];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Only a value opens a quote: after "=" and blanks.
            qsizetype before = at - 1;
            while (before >= 0 && html[before].isSpace())
                --before;
            if (before >= 0 && html[before] == u'=')
                quote = c;
        } else if (c == u'>') {
            return at + 1;
        }
    }
    return html.size();
}

} // namespace

QString boundedNesting(const QString &html)
{
    QStringList open;
    qsizetype at = 0;
    while (true) {
        at = html.indexOf(u'<', at);
        if (at < 0 || at + 1 >= html.size())
            return html;
        const qsizetype tagStart = at;
        const QChar next = html[at + 1];
        if (QStringView(html).mid(at, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
            at = end < 0 ? html.size() : end + 3;
        } else if (next == u'!' || next == u'?') {
            at = pastTag(html, at + 2);
        } else if (next == u'/' && at + 2 < html.size() && isAsciiLetter(html[at + 2])) {
            at += 2;
            const QString name = tagName(html, at);
            at = pastTag(html, at);
            // The parser closes the named element and all opened inside it; an end tag of no
            // open element it passes over.
            const qsizetype found = open.lastIndexOf(name);
            if (found >= 0)
                open.resize(found);
        } else if (isAsciiLetter(next)) {
            at += 1;
            const QString name = tagName(html, at);
            at = pastTag(html, at);
            if (holdsRawText(name)) {
                const qsizetype end = html.indexOf(QLatin1String("</") + name, at, Qt::CaseInsensitive);
                at = end < 0 ? html.size() : end;
            } else if (!addsNoDepth(name)) {
                open.append(name);
                if (open.size() > deepestNesting)
                    return html.left(tagStart) + cutNote;
            }
        } else {
            ++at;
        }
    }
}

QUrl withLoad(const QUrl &url, quint64 load)
{
    QUrl tokened = url;
    QUrlQuery query;
    query.addQueryItem(loadKey, QString::number(load));
    tokened.setQuery(query);
    return tokened;
}

quint64 loadOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(loadKey).toULongLong();
}

QString readyScript()
{
    return webChannelClient() + QString::fromLatin1(readyReport);
}

QStringList insertScripts(quint64 load, const QString &content)
{
    const QString html = boundedNesting(content);
    QStringList scripts;
    const QString token = literal(QString::number(load));
    qsizetype at = 0;
    do {
        // A slice may end anywhere, even between the halves of a surrogate pair: the parser
        // reads the slices as one text.
        const qsizetype size = std::min<qsizetype>(at == 0 ? firstSlice : slice, html.size() - at);
        const bool first = at == 0;
        at += size;
        scripts.append(QString::fromLatin1(inserter) + u'(' + token + u','
                       + literal(QStringView(html).mid(at - size, size)) + (first ? u",true,"_s : u",false,"_s)
                       + (at >= html.size() ? u"true);"_s : u"false);"_s));
    } while (at < html.size());
    return scripts;
}

QString literal(QStringView text)
{
    // Pages run to megabytes: runs of plain characters are copied whole.
    QString out;
    out.reserve(text.size() + 16);
    out += u'"';
    const QChar *const end = text.constData() + text.size();
    const QChar *run = text.constData();
    for (const QChar *at = run; at < end; ++at) {
        const char16_t c = at->unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != 0x2028 && c != 0x2029 && !QChar::isSurrogate(c))
            continue;
        if (QChar::isHighSurrogate(c) && at + 1 < end && (at + 1)->isLowSurrogate()) {
            ++at;
            continue;
        }
        out.append(run, at - run);
        run = at + 1;
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += QChar(c);
        } else {
            // Line ends and the other control characters, and a lone half of a surrogate pair,
            // which no encoding step may replace.
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    out.append(run, end - run);
    out += u'"';
    return out;
}

} // namespace PageScripts
