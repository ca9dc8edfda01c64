#pragma once

#include <cstdio>

#include <QByteArray>
#include <QElapsedTimer>

// A progress bar for a long command. On a terminal it is one line drawn over itself; in a log
// (output not a terminal) it is a line at every tenth of the way, so the log stays short, or
// nothing at all.
class TerminalProgress
{
public:
    enum class OffTerminal {
        Lines,  // a line at every tenth of the way
        Silent, // nothing: the bar only helps someone watching
    };
    enum class AtEnd {
        KeepLine, // the full bar stays on the terminal
        Clear,    // the line is cleared for what the command prints next
    };
    struct Options
    {
        OffTerminal offTerminal;
        AtEnd atEnd;
        bool count; // "5/10 rows" after the percentage
    };

    // A line at every tenth off a terminal, the bar kept at the end, with its count.
    TerminalProgress(std::FILE *stream, const char *what);
    TerminalProgress(std::FILE *stream, const char *what, const Options &options);
    // Finishes a bar not finished yet, so that a failure does not leave the line half drawn.
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    void show(qint64 done, qint64 total);
    // Ends the bar's line.
    void finish();

    // The bar as drawn: "[#####-----]  50%  5/10 rows", or "[#####-----]  50%" without count.
    static QByteArray bar(qint64 done, qint64 total, int width = 30, bool count = true);

private:
    std::FILE *m_stream;
    const char *m_what;
    Options m_options;
    bool m_terminal;
    int m_lastPercent = -1;
    QElapsedTimer m_sinceDrawn;
    bool m_drawn = false;
    bool m_finished = false;
};
