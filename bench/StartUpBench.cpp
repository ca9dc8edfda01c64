// From launch until the backdrop and the main menu are on the screen: the viewer on the demo
// library against a bare Qt program that shows two windows, both started the same way under
// one Xvfb display in the same run. A launch counts as done when the X server has two visible
// windows of the process mapped; the process is then ended. The counters say what the viewer
// holds at that moment: its resident memory and the web engine helper processes it started.
// Every launch is one repetition; the ratio is of the medians.

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kDisplay = 97;

struct Setting
{
    QTemporaryDir libraryDir;
    std::unique_ptr<QProcess> xvfb;
};

Setting &setting()
{
    static Setting instance;
    return instance;
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(kDisplay));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return environment;
}

QStringList visibleWindows(qint64 pid)
{
    QProcess search;
    search.setProcessEnvironment(childEnvironment());
    search.start(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished();
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

int webEngineHelpers(qint64 pid)
{
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.value(3).toLongLong() == pid && cmdline.readAll().contains("QtWebEngineProcess"))
            ++count;
    }
    return count;
}

// Starts the program and waits until two of its windows are visible; returns the seconds it took.
double launchUntilShown(const QString &program, const QStringList &arguments, qint64 *rss, int *helpers)
{
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    process.setWorkingDirectory(setting().libraryDir.path());
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start();
    process.waitForStarted();
    while (visibleWindows(process.processId()).size() < 2 && process.state() == QProcess::Running
           && clock.elapsed() < 60000)
        QThread::msleep(5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    *rss = residentKb(process.processId());
    *helpers = webEngineHelpers(process.processId());
    process.kill();
    process.waitForFinished();
    return seconds;
}

void runLaunches(benchmark::State &state, const QString &program)
{
    qint64 rss = 0;
    int helpers = 0;
    for (auto _ : state)
        state.SetIterationTime(launchUntilShown(program, {}, &rss, &helpers));
    state.counters["rssMB"] = rss / 1024.0;
    state.counters["webHelpers"] = helpers;
}

void BM_ViewerShowsMainMenu(benchmark::State &state)
{
    runLaunches(state, QStringLiteral(GANJINE_BINARY));
}

void BM_BareQtShowsTwoWindows(benchmark::State &state)
{
    runLaunches(state, QStringLiteral(BARE_BINARY));
}

// Each launch is one repetition, and the ratio is taken of the medians: one launch that stalls in
// the X server set-up (it happens, to either program alike) would spoil a mean.
void launchedSevenTimes(benchmark::internal::Benchmark *launches)
{
    launches->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BareQtShowsTwoWindows)->Apply(launchedSevenTimes);
BENCHMARK(BM_ViewerShowsMainMenu)->Apply(launchedSevenTimes);

// Prints the viewer's time as a ratio of the bare program's, from this run's medians.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double viewer = m_medians["BM_ViewerShowsMainMenu"];
        const double bare = m_medians["BM_BareQtShowsTwoWindows"];
        if (viewer > 0 && bare > 0)
            std::printf("viewer / bare Qt program, launch until shown (medians): %.2f\n", viewer / bare);
    }

private:
    std::map<std::string, double> m_medians;
};

bool prepare()
{
    Setting &s = setting();
    QProcess demo;
    demo.start(QStringLiteral(GANJINE_BINARY), {QStringLiteral("make-demo"), s.libraryDir.path()});
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
        return false;
    s.xvfb = std::make_unique<QProcess>();
    s.xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral(":%1").arg(kDisplay), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24")});
    if (!s.xvfb->waitForStarted())
        return false;
    // Xvfb is ready once a client can talk to it.
    for (int tries = 0; tries < 200; ++tries) {
        QProcess probe;
        probe.setProcessEnvironment(childEnvironment());
        probe.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        probe.waitForFinished();
        if (probe.exitCode() == 0)
            return true;
        QThread::msleep(25);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "StartUpBench: could not write the demo library or start Xvfb :%d\n", kDisplay);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    setting().xvfb->terminate();
    setting().xvfb->waitForFinished();
    benchmark::Shutdown();
    return 0;
}
