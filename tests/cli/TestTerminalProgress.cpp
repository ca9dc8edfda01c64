#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QtTest>

#include "cli/TerminalProgress.h"

using Options = TerminalProgress::Options;
using OffTerminal = TerminalProgress::OffTerminal;
using AtEnd = TerminalProgress::AtEnd;

Q_DECLARE_METATYPE(Options)

namespace {

// A stream the bar writes to and what arrived at its other end: a pseudo-terminal (its line
// discipline set raw, so a line feed arrives as written) or a pipe.
class Sink
{
public:
    explicit Sink(bool terminal)
    {
        if (terminal) {
            if (::openpty(&m_readEnd, &m_writeEnd, nullptr, nullptr, nullptr) != 0)
                return;
            termios mode{};
            ::tcgetattr(m_writeEnd, &mode);
            ::cfmakeraw(&mode);
            ::tcsetattr(m_writeEnd, TCSANOW, &mode);
        } else {
            int ends[2];
            if (::pipe(ends) != 0)
                return;
            m_readEnd = ends[0];
            m_writeEnd = ends[1];
        }
        m_stream = ::fdopen(m_writeEnd, "w");
    }
    ~Sink()
    {
        closeStream();
        if (m_readEnd >= 0)
            ::close(m_readEnd);
    }
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    std::FILE *stream() const { return m_stream; }

    // Everything written, once the writing end is closed: a pipe then reads to its end, and a
    // pseudo-terminal's other end gives what is buffered and then an error.
    QByteArray received()
    {
        closeStream();
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(m_readEnd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            bytes.append(buffer, count);
        }
        return bytes;
    }

private:
    void closeStream()
    {
        if (m_stream)
            std::fclose(m_stream);
        else if (m_writeEnd >= 0)
            ::close(m_writeEnd);
        m_stream = nullptr;
        m_writeEnd = -1;
    }

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::FILE *m_stream = nullptr;
};

// "indexing [", filled of the thirty places, "] " and the rest as the bar ends.
QByteArray drawn(int filled, const QByteArray &end)
{
    return "indexing [" + QByteArray(filled, '#') + QByteArray(30 - filled, '-') + "] " + end;
}

} // namespace

class TestTerminalProgress : public QObject
{
    Q_OBJECT

private slots:
    void output_data();
    void output();
    void drawnOnlyWhenThePercentageMoves_data();
    void drawnOnlyWhenThePercentageMoves();
    void endedOnceEvenWithoutFinish();
};

// A run of 0, 5 and 10 of 10 rows, then finish(), on a terminal and off one, for every option.
void TestTerminalProgress::output_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray counted0 = drawn(0, "  0%  0/10 rows");
    const QByteArray counted5 = drawn(15, " 50%  5/10 rows");
    const QByteArray counted10 = drawn(30, "100%  10/10 rows");
    const QByteArray bare0 = drawn(0, "  0%");
    const QByteArray bare5 = drawn(15, " 50%");
    const QByteArray bare10 = drawn(30, "100%");
    const QByteArray redrawn = '\r' + counted0 + '\r' + counted5 + '\r' + counted10;
    const QByteArray redrawnBare = '\r' + bare0 + '\r' + bare5 + '\r' + bare10;
    const QByteArray lines = counted0 + '\n' + counted5 + '\n' + counted10 + '\n';
    const QByteArray bareLines = bare0 + '\n' + bare5 + '\n' + bare10 + '\n';

    QTest::newRow("terminal, keep, count")
        << true << Options{OffTerminal::Lines, AtEnd::KeepLine, true} << redrawn + '\n';
    QTest::newRow("terminal, keep, no count")
        << true << Options{OffTerminal::Lines, AtEnd::KeepLine, false} << redrawnBare + '\n';
    QTest::newRow("terminal, clear, count")
        << true << Options{OffTerminal::Lines, AtEnd::Clear, true} << redrawn + "\r\033[K";
    QTest::newRow("terminal, clear, no count")
        << true << Options{OffTerminal::Lines, AtEnd::Clear, false} << redrawnBare + "\r\033[K";
    // Whether it is silent off a terminal changes nothing on one.
    QTest::newRow("terminal, silent off it, clear, no count")
        << true << Options{OffTerminal::Silent, AtEnd::Clear, false} << redrawnBare + "\r\033[K";
    QTest::newRow("terminal, silent off it, keep, count")
        << true << Options{OffTerminal::Silent, AtEnd::KeepLine, true} << redrawn + '\n';

    // Off a terminal there is no line to keep or clear: each line ends as it is written.
    QTest::newRow("pipe, lines, keep, count") << false << Options{OffTerminal::Lines, AtEnd::KeepLine, true} << lines;
    QTest::newRow("pipe, lines, keep, no count")
        << false << Options{OffTerminal::Lines, AtEnd::KeepLine, false} << bareLines;
    QTest::newRow("pipe, lines, clear, count") << false << Options{OffTerminal::Lines, AtEnd::Clear, true} << lines;
    QTest::newRow("pipe, lines, clear, no count")
        << false << Options{OffTerminal::Lines, AtEnd::Clear, false} << bareLines;
    QTest::newRow("pipe, silent, keep, count")
        << false << Options{OffTerminal::Silent, AtEnd::KeepLine, true} << QByteArray();
    QTest::newRow("pipe, silent, keep, no count")
        << false << Options{OffTerminal::Silent, AtEnd::KeepLine, false} << QByteArray();
    QTest::newRow("pipe, silent, clear, count")
        << false << Options{OffTerminal::Silent, AtEnd::Clear, true} << QByteArray();
    QTest::newRow("pipe, silent, clear, no count")
        << false << Options{OffTerminal::Silent, AtEnd::Clear, false} << QByteArray();
}

void TestTerminalProgress::output()
{
    QFETCH(bool, terminal);
    QFETCH(Options, options);
    QFETCH(QByteArray, expected);

    Sink sink(terminal);
    QVERIFY(sink.stream());
    QCOMPARE(::isatty(::fileno(sink.stream())) != 0, terminal);
    {
        TerminalProgress progress(sink.stream(), "indexing", options);
        progress.show(0, 10);
        progress.show(5, 10);
        progress.show(10, 10);
        progress.finish();
    }
    QCOMPARE(sink.received(), expected);
}

// Many small steps of a large total: the bar is drawn again only when there is something new
// to see. (With its count, a terminal's bar is also redrawn after a quarter of a second.)
void TestTerminalProgress::drawnOnlyWhenThePercentageMoves_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("terminal, no count") << true << Options{OffTerminal::Lines, AtEnd::KeepLine, false}
                                        << '\r' + drawn(0, "  0%") + '\r' + drawn(0, "  1%") + '\r' + drawn(16, " 55%")
            + '\n';
    // Off a terminal, a line for each tenth of the way reached.
    QTest::newRow("pipe, count") << false << Options{OffTerminal::Lines, AtEnd::KeepLine, true}
                                 << drawn(0, "  0%  0/1000 rows\n") + drawn(16, " 55%  550/1000 rows\n");
}

void TestTerminalProgress::drawnOnlyWhenThePercentageMoves()
{
    QFETCH(bool, terminal);
    QFETCH(Options, options);
    QFETCH(QByteArray, expected);

    Sink sink(terminal);
    QVERIFY(sink.stream());
    {
        TerminalProgress progress(sink.stream(), "indexing", options);
        for (const qint64 done : {0, 1, 9, 10, 11, 550, 551, 559})
            progress.show(done, 1000);
    }
    QCOMPARE(sink.received(), expected);
}

// A command that fails half way leaves no half-drawn line; a bar never drawn ends no line.
void TestTerminalProgress::endedOnceEvenWithoutFinish()
{
    for (const AtEnd atEnd : {AtEnd::KeepLine, AtEnd::Clear}) {
        Sink sink(true);
        QVERIFY(sink.stream());
        {
            TerminalProgress progress(sink.stream(), "indexing", {OffTerminal::Lines, atEnd, false});
            progress.show(5, 10);
        }
        QCOMPARE(sink.received(), '\r' + drawn(15, " 50%") + (atEnd == AtEnd::Clear ? "\r\033[K" : "\n"));
    }

    Sink sink(true);
    QVERIFY(sink.stream());
    {
        TerminalProgress progress(sink.stream(), "indexing");
        progress.finish();
    }
    QCOMPARE(sink.received(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "TestTerminalProgress.moc"
