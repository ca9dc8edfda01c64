#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <QByteArray>

namespace {

int percentOf(qint64 done, qint64 total)
{
    return total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100))) : 100;
}

} // namespace

TerminalProgress::TerminalProgress(std::FILE *stream, const char *what)
    : m_stream(stream),
      m_what(what),
      m_terminal(isatty(fileno(stream)) != 0)
{
}

QByteArray TerminalProgress::bar(qint64 done, qint64 total, int width)
{
    const int percent = percentOf(done, total);
    const int filled = percent * width / 100;
    return '[' + QByteArray(filled, '#') + QByteArray(width - filled, '-') + "] "
        + QByteArray::number(percent).rightJustified(3) + "%  " + QByteArray::number(done) + '/'
        + QByteArray::number(total) + " rows";
}

void TerminalProgress::show(qint64 done, qint64 total)
{
    const int percent = percentOf(done, total);
    if (m_terminal) {
        // Redrawn when the figure moves, a few times a second at most.
        if (m_drawn && percent == m_lastPercent && m_sinceDrawn.elapsed() < 250)
            return;
        std::fprintf(m_stream, "\r%s %s", m_what, bar(done, total).constData());
    } else {
        if (percent / 10 == m_lastPercent / 10 && m_lastPercent >= 0)
            return;
        std::fprintf(m_stream, "%s %s\n", m_what, bar(done, total).constData());
    }
    std::fflush(m_stream);
    m_lastPercent = percent;
    m_sinceDrawn.start();
    m_drawn = true;
}

void TerminalProgress::finish()
{
    if (m_terminal && m_drawn) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
    }
}
