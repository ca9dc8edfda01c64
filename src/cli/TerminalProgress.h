#pragma once

#include <cstdio>

#include <QElapsedTimer>

// A progress bar for a long command. On a terminal it is one line drawn over itself; in a log
// (output not a terminal) it is a line at every tenth of the way, so the log stays short.
class TerminalProgress
{
public:
    TerminalProgress(std::FILE *stream, const char *what);

    void show(qint64 done, qint64 total);
    // Ends the bar's line.
    void finish();

    // The bar as drawn: "[#####-----]  50%  5/10 rows".
    static QByteArray bar(qint64 done, qint64 total, int width = 30);

private:
    std::FILE *m_stream;
    const char *m_what;
    bool m_terminal;
    int m_lastPercent = -1;
    QElapsedTimer m_sinceDrawn;
    bool m_drawn = false;
};
