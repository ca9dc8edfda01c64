/*
 * Builds the URLs and scripts that the page view runs in its own script world. Each navigation's
 * URL carries its number as the query item load, which loadOf reads back. readyScript joins the
 * web channel client to a script that reports documentReady with the page's address. insertScript
 * calls the inserter with a number and some HTML, both written as string literals by literal. The
 * inserter acts only when that number matches the document's own, queues HTML until parsing is
 * done, and moves it into the body over animation frames before reporting insertionFinished.
 */
#include "PageScripts.h"

#include <QFile>
#include <QUrlQuery>

namespace PageScripts {

namespace {

// The query item that carries a navigation's number; the inserter script reads the same name,
// load, from location.search.
const QString loadKey = QStringLiteral("load");

// The web channel's own client, shipped inside Qt's web channel library.
QString webChannelClient()
{
    // Read from Qt's resources; without this client the report script cannot build its
    // QWebChannel, so its absence ends the program.
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The web channel's script is missing from the Qt installation");
    return QString::fromUtf8(file.readAll());
}

// Calls to ganjineReport made before the channel connects are queued in pending and replayed in
// order once pageReports is known. The report fires at DOMContentLoaded, or at once if the script
// runs after parsing has ended.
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

// Sizes count characters of text. The first piece fills several screens and is laid out in
// a moment; later pieces grow or shrink so that a frame takes about 30 to 60 ms, and the page
// stays free to scroll or to be left while the rest arrives. A long paragraph is laid out anew
// whole at every frame that adds to it: when even the smallest piece makes a slow frame,
// pieces double at every frame, so that a long paragraph costs a few layouts, not thousands.
const char inserter[] = R"JS(
(function (load, html) {
  if (new URLSearchParams(location.search).get('load') !== load)
    return;
  if (!window.ganjineInsert) window.ganjineInsert = (function () {
    var firstPiece = 16384, smallest = 4096, largest = 1048576;
    var queue = [], moving = [], scheduled = false, waiting = false, piece = firstPiece, last = 0;
    var growing = false;

    function sizeOf(node) {
      return (node.nodeType === Node.ELEMENT_NODE ? node.textContent.length : (node.nodeValue || '').length) + 1;
    }
    function isSpace(code) { return code === 32 || (code >= 9 && code <= 13); }
    // Where to cut a long text so that the first part ends after a space: no word is cut.
    function cutAt(text, limit) {
      for (var i = Math.min(limit, text.length - 1); i > 0; --i)
        if (isSpace(text.charCodeAt(i - 1))) return i;
      for (var j = limit; j < text.length; ++j)
        if (isSpace(text.charCodeAt(j - 1))) return j;
      return -1;
    }
    function nextSource() {
      var into = document.body || document.documentElement;
      if (!into) { queue = []; return false; }
      var range = document.createRange();
      range.selectNodeContents(into);
      var fragment = range.createContextualFragment(queue.shift());
      // The parser cuts a long text into pieces anywhere, even inside a word: joined again,
      // every word is in one piece.
      fragment.normalize();
      moving.push([fragment, into]);
      return true;
    }
    // Moves about limit characters of content into the document; true when all is in place.
    // A node larger than a whole piece is moved in parts: an element as an empty copy that
    // receives its children, a text cut after a space.
    function move(limit) {
      var whole = limit;
      while (limit > 0) {
        if (!moving.length && !(queue.length && nextSource()))
          return true;
        var top = moving[moving.length - 1], node = top[0].firstChild;
        if (!node) {
          moving.pop();
          if (top[0].parentNode) top[0].parentNode.removeChild(top[0]);
          continue;
        }
        var size = sizeOf(node);
        if (size > whole && node.nodeType === Node.ELEMENT_NODE && node.firstChild) {
          var shell = node.cloneNode(false);
          top[1].appendChild(shell);
          moving.push([node, shell]);
          continue;
        }
        if (size > whole && node.nodeType === Node.TEXT_NODE) {
          var cut = cutAt(node.data, limit);
          if (cut > 0 && cut < node.data.length) {
            node.splitText(cut);
            size = cut + 1;
          }
        } else if (size > limit) {
          return false;
        }
        top[1].appendChild(node);
        limit -= size;
      }
      return !moving.length && !queue.length;
    }
    function finished() { if (window.ganjineReport) window.ganjineReport('insertionFinished', location.href); }
    function schedule() {
      if (!scheduled) { scheduled = true; requestAnimationFrame(frame); }
    }
    function frame(time) {
      scheduled = false;
      if (last) {
        var spent = time - last;
        if (growing || (spent > 60 && piece <= smallest)) {
          growing = true;
          piece *= 2;
        } else if (spent > 60) {
          piece = Math.max(smallest, piece / 2);
        } else if (spent < 30) {
          piece = Math.min(largest, piece * 2);
        }
      }
      last = time;
      if (move(piece)) finished(); else schedule();
    }
    function start() {
      waiting = false;
      if (scheduled) return;
      piece = firstPiece;
      growing = false;
      last = 0;
      if (move(piece)) finished(); else schedule();
    }
    return function (text) {
      queue.push(text);
      if (document.readyState === 'loading') {
        if (!waiting) { waiting = true; document.addEventListener('DOMContentLoaded', start); }
      } else if (!waiting) {
        start();
      }
    };
  })();
  window.ganjineInsert(html);
})
)JS";

} // namespace

QUrl withLoad(const QUrl &url, quint64 load)
{
    QUrl tokened = url;
    QUrlQuery query;
    query.addQueryItem(loadKey, QString::number(load));
    tokened.setQuery(query);
    return tokened;
}

// A URL without the item, or with a value that is not a number, gives 0, because toULongLong
// yields 0 when conversion fails.
quint64 loadOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(loadKey).toULongLong();
}

QString readyScript()
{
    // The channel client must come first, because the report script constructs QWebChannel as soon
    // as it runs.
    return webChannelClient() + QString::fromLatin1(readyReport);
}

// The inserter text is a function expression, and appending ("3","<p>…</p>"); calls it at once.
// The number is passed as a string because the script compares it with the string that
// URLSearchParams returns, so a document of another navigation ignores the call.
QString insertScript(quint64 load, const QString &html)
{
    return QString::fromLatin1(inserter) + u'(' + literal(QString::number(load)) + u',' + literal(html)
        + QStringLiteral(");");
}

QString literal(const QString &text)
{
    QString out;
    // Reserves room for the two quotes and a few escapes; QString grows past that if more are
    // needed.
    out.reserve(text.size() + text.size() / 16 + 2);
    out += u'"';
    const auto escaped = [&out](char16_t c) {
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
            escaped(u);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A valid pair is copied as it is, and the index skips past its second half.
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            // A lone half of a pair stays what it is, written so that no encoding step can
            // replace it.
            escaped(u);
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace PageScripts
