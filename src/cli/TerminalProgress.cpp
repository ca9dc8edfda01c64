/*
 * Draws a percentage bar for a long job on a stdio stream. On a terminal, show() redraws one line
 * in place with "\r". Elsewhere it prints a fresh line for each new tenth of the way, or nothing
 * when the options ask for silence. show() remembers the last percentage and when it last drew,
 * and it uses both to skip writes that would change nothing. finish() ends the line once, and the
 * destructor calls it so that a bar left by an exception still ends its line.
 */
#include "cli/TerminalProgress.h"

#include <unistd.h>

namespace {

int percentOf(qint64 done, qint64 total)
{
    // A total of 0 or less reads as done. Otherwise the figure is clamped, so done 12 of total 10
    // shows 100, not 120.
    return total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100))) : 100;
}

} // namespace

TerminalProgress::TerminalProgress(std::FILE *stream, const char *what)
    : TerminalProgress(stream, what, {OffTerminal::Lines, AtEnd::KeepLine, true})
{
}

TerminalProgress::TerminalProgress(std::FILE *stream, const char *what, const Options &options)
    : m_stream(stream),
      m_what(what),
      m_options(options),
      m_terminal(isatty(fileno(stream)) != 0)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

QByteArray TerminalProgress::bar(qint64 done, qint64 total, int width, bool count)
{
    const int percent = percentOf(done, total);
    // With the percentage clamped, width - filled is never negative: 50% of width 30 gives 15 '#'
    // and 15 '-'.
    const int filled = percent * width / 100;
    QByteArray drawn = '[' + QByteArray(filled, '#') + QByteArray(width - filled, '-') + "] "
        + QByteArray::number(percent).rightJustified(3) + '%';
    if (count)
        drawn += "  " + QByteArray::number(done) + '/' + QByteArray::number(total) + " rows";
    return drawn;
}

void TerminalProgress::show(qint64 done, qint64 total)
{
    const int percent = percentOf(done, total);
    const QByteArray drawn = bar(done, total, 30, m_options.count);
    if (m_terminal) {
        // Redrawn when the figure moves; the count, a few times a second at most.
        if (m_drawn && percent == m_lastPercent && (!m_options.count || m_sinceDrawn.elapsed() < 250))
            return;
        std::fprintf(m_stream, "\r%s %s", m_what, drawn.constData());
    } else {
        if (m_options.offTerminal == OffTerminal::Silent)
            return;
        // The m_lastPercent >= 0 test lets the first call print, because -1 / 10 is 0 in C++.
        // Without it, a first call at 5% would be skipped. After that, 43 then 47 print once, and
        // 50 prints again.
        if (percent / 10 == m_lastPercent / 10 && m_lastPercent >= 0)
            return;
        std::fprintf(m_stream, "%s %s\n", m_what, drawn.constData());
    }
    std::fflush(m_stream);
    m_lastPercent = percent;
    m_sinceDrawn.start();
    m_drawn = true;
}

void TerminalProgress::finish()
{
    // Both the command and the destructor call this, so a second call does nothing.
    if (m_finished)
        return;
    m_finished = true;
    // Off a terminal each line already ends in "\n", and with nothing drawn there is no line to
    // close.
    if (!m_terminal || !m_drawn)
        return;
    // "\033[K" erases to the end of the line.
    std::fputs(m_options.atEnd == AtEnd::Clear ? "\r\033[K" : "\n", m_stream);
    std::fflush(m_stream);
}
