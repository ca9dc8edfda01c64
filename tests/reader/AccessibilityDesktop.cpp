/*
 * Builds a private desktop for accessibility tests, in a fixed order. The constructor checks the
 * needed tools, starts Xvfb and reads its display number, then starts a session dbus-daemon on
 * that display and reads its address. It then starts the accessibility bus launcher on both and
 * sets the screen-reader flag through dbus-send. Each started process is kept in m_processes in
 * start order, so the destructor can stop them newest first. A failed step writes m_whyNot and
 * stops the constructor, leaving later fields empty; enter() copies the display and bus address
 * into this process's environment.
 */
#include "AccessibilityDesktop.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

constexpr int startTimeoutMs = 10000;

// Where Debian and others keep the launcher of the accessibility bus.
QString busLauncher()
{
    // The first executable path wins; an empty result makes the constructor report at-spi2-core as
    // missing.
    for (const QString &path : {u"/usr/libexec/at-spi-bus-launcher"_s, u"/usr/lib/at-spi2-core/at-spi-bus-launcher"_s,
                                u"/usr/lib/at-spi2/at-spi-bus-launcher"_s}) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

// A test that is killed takes its desktop with it.
void endWithTheTest(QProcess &process)
{
    // The modifier runs in the child between fork and exec; PR_SET_PDEATHSIG has the kernel send
    // SIGTERM to the child when its parent dies, so a crashed test leaves no server running.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

AccessibilityDesktop::AccessibilityDesktop()
{
    // Each tool is looked up on PATH before anything starts, so a missing one stops here with no
    // process to clean up.
    for (const char *tool : {"Xvfb", "dbus-daemon", "dbus-send"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_whyNot = u"%1 is not installed"_s.arg(QString::fromLatin1(tool));
            return;
        }
    }
    if (busLauncher().isEmpty()) {
        m_whyNot = u"at-spi-bus-launcher (at-spi2-core) is not installed"_s;
        return;
    }
    // A display number the server picks itself, so no other server's is taken.
    const QByteArray display = startAndReadLine(
        u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s},
        startTimeoutMs);
    if (display.isEmpty()) {
        m_whyNot = u"Xvfb did not start"_s;
        return;
    }
    // With -displayfd 1 Xvfb prints only the number, e.g. "99", which becomes ":99" here; it is
    // set before dbus-daemon starts so startAndReadLine passes it to the daemon.
    m_display = u":"_s + QString::fromLatin1(display);
    // --print-address=1 makes the daemon's first stdout line its bus address.
    m_sessionBus = QString::fromUtf8(
        startAndReadLine(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s}, startTimeoutMs));
    if (m_sessionBus.isEmpty()) {
        m_whyNot = u"dbus-daemon did not start a session bus"_s;
        return;
    }
    // startAccessibilityBus writes m_whyNot itself when it fails.
    if (!startAccessibilityBus())
        return;
    // What a screen reader says when it starts; applications turn their bridge on for it.
    if (!sessionCall({u"--dest=org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties.Set"_s,
                      u"string:org.a11y.Status"_s, u"string:ScreenReaderEnabled"_s, u"variant:boolean:true"_s}))
        m_whyNot = u"the accessibility bus took no screen reader"_s;
}

AccessibilityDesktop::~AccessibilityDesktop()
{
    // The last started depends on the earlier ones: they end in the other order.
    while (!m_processes.empty()) {
        // back() is the newest process: after a full start the launcher stops first, then
        // dbus-daemon, then Xvfb.
        QProcess &process = *m_processes.back();
        process.terminate();
        // A process that ignores SIGTERM for five seconds is killed, so each one costs at most
        // about ten seconds here.
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        m_processes.pop_back();
    }
}

void AccessibilityDesktop::enter() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The program finds the accessibility bus through the session bus, as on a desktop.
    qunsetenv("AT_SPI_BUS_ADDRESS");
}

QByteArray AccessibilityDesktop::startAndReadLine(const QString &program, const QStringList &arguments, int timeoutMs)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Empty fields are left out, so Xvfb, started first, gets the caller's environment unchanged.
    if (!m_display.isEmpty())
        environment.insert(u"DISPLAY"_s, m_display);
    if (!m_sessionBus.isEmpty())
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_sessionBus);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    endWithTheTest(*process);
    // stderr is discarded and stdout is kept apart from it, so only the program's own output can
    // form the line read below.
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(timeoutMs))
        return {};
    QDeadlineTimer deadline(timeoutMs);
    // Output may arrive in pieces, so reads repeat until a whole line is there; the deadline
    // bounds the total wait to timeoutMs rather than timeoutMs per read.
    while (!process->canReadLine() && !deadline.hasExpired()) {
        if (!process->waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    const QByteArray line = process->canReadLine() ? process->readLine().trimmed() : QByteArray();
    // The process is kept even when no line came, so the destructor still stops it.
    m_processes.push_back(std::move(process));
    return line;
}

bool AccessibilityDesktop::startAccessibilityBus()
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_sessionBus);
    process->setProcessEnvironment(environment);
    // The launcher's output is never read, so both channels go to the null device.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    endWithTheTest(*process);
    process->start(busLauncher(), {u"--launch-immediately"_s});
    const bool started = process->waitForStarted(startTimeoutMs);
    // Stored before checking started, so a process that did not start in time is still ended by
    // the destructor.
    m_processes.push_back(std::move(process));
    if (!started) {
        m_whyNot = u"at-spi-bus-launcher did not start"_s;
        return false;
    }
    // The launcher owns its name on the session bus once it can hand out the bus's address.
    QDeadlineTimer deadline(startTimeoutMs);
    // Polls every 50 ms until GetAddress succeeds; each try is a whole dbus-send run that may
    // itself take up to startTimeoutMs, so the total can run past the deadline.
    while (!sessionCall({u"--dest=org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus.GetAddress"_s})) {
        if (deadline.hasExpired()) {
            m_whyNot = u"the accessibility bus did not come up on the session bus"_s;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool AccessibilityDesktop::sessionCall(const QStringList &arguments) const
{
    QProcess send;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_sessionBus);
    send.setProcessEnvironment(environment);
    send.start(u"dbus-send"_s, QStringList{u"--session"_s, u"--print-reply"_s, u"--type=method_call"_s} + arguments);
    // Answered means dbus-send ended normally within the timeout with exit code 0; --print-reply
    // makes it wait for the reply, so an error reply gives a non-zero exit.
    return send.waitForFinished(startTimeoutMs) && send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}
