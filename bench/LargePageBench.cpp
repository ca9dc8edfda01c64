// Showing a large book page in the reader's page display: the time until the page's first
// screen of text can be read, and until the whole page is in place and laid out. Each size is
// measured three ways in the same run, in the same display:
//   BM_ReaderPage    the program's way: the blank page, then the page's HTML inserted in pieces
//                    (PageView::insertBeforeEnd);
//   BM_WholeInsertion the blank page, then the whole HTML handed to one insertAdjacentHTML, as
//                    the reader did before;
//   BM_PlainFile     the baseline: the engine loading a file that holds the blank page with the
//                    same HTML already in its body.
// The reported time of an iteration is the time until the first screen is readable; the
// counters give that time and the time until the whole page is laid out, in seconds.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include "pages/PageScripts.h"
#include "pages/PageView.h"
#include "pages/StyleSheetScheme.h"
#include "store/StyleSheet.h"

namespace {

enum class Way { Reader, WholeInsertion, PlainFile };

constexpr int kTimeoutMs = 600000;

const QStringList kWords = {QStringLiteral("متن"),    QStringLiteral("آزمایشی"),       QStringLiteral("کتاب"),
                            QStringLiteral("گلستان"), QStringLiteral("می‌رود"), QStringLiteral("فضیلت"),
                            QStringLiteral("قناعت"),  QStringLiteral("درویشان"),       QStringLiteral("پادشاهان"),
                            QStringLiteral("حکایت")};

// Paragraphs of about 120 Persian words, each with a bold number, until the UTF-8 text has
// the given size: a book page as libraries hold them, only longer.
QString pageHtml(qint64 bytes)
{
    QString html;
    qint64 size = 0;
    quint32 state = 12345;
    int paragraph = 0;
    while (size < bytes) {
        QString text = QStringLiteral("<p class=\"class7\">");
        for (int word = 0; word < 120; ++word) {
            state = state * 1103515245u + 12345u;
            text += kWords.at(int((state >> 16) % kWords.size())) + u' ';
        }
        text += QStringLiteral("<b>%1</b></p>\n").arg(++paragraph);
        size += text.toUtf8().size();
        html += text;
    }
    return html + QStringLiteral("<p id=\"end\">پایان</p>");
}

const QByteArray kHead = "<html><head><meta charset=\"utf-8\">"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\"></head>"
                         "<body><hr id=\"blank\">";

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<PageView> view;
    std::map<int, QString> pages; // by megabytes
};

std::unique_ptr<Fixture> &fixtureSlot()
{
    static std::unique_ptr<Fixture> instance;
    return instance;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
}

Fixture &fixture()
{
    auto &slot = fixtureSlot();
    if (!slot) {
        slot = std::make_unique<Fixture>();
        writeFile(slot->dir.filePath(QStringLiteral("blank.html")), kHead + "</body></html>");
        for (int megabytes : {1, 10}) {
            const QString html = pageHtml(qint64(megabytes) * 1000 * 1000);
            slot->pages[megabytes] = html;
            writeFile(slot->dir.filePath(QStringLiteral("plain-%1.html").arg(megabytes)),
                      kHead + html.toUtf8() + "</body></html>");
        }
        slot->view = std::make_unique<PageView>(QStringLiteral("WebBrowser1"));
        slot->view->setPageStyleSheet(
            StyleSheet::toWindows1256(StyleSheet::text({{7, {}, QStringLiteral("color:black")}})));
        slot->view->resize(409, 418);
        slot->view->show();
    }
    return *slot;
}

// Runs the event loop as the program does (QTest::qWaitFor sleeps between its looks, which
// would hold up every message the engine sends) and looks every 25 ms.
bool waitFor(const std::function<bool()> &condition)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, [&] { loop.exit(1); });
    look.start(25);
    return loop.exec() == 0;
}

// Enough dark pixels of text in the display's picture for a line or two to be read.
bool textShown(PageView *view)
{
    const QImage image = view->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            dark += c.red() < 80 && c.green() < 80 && c.blue() < 80;
        }
    return dark > 300;
}

bool evaluated(PageView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->evaluate(script, [answer](const QVariant &value) { *answer = value; });
    return waitFor([answer] { return answer->has_value(); });
}

struct Means
{
    double readable = 0;
    double complete = 0;
    int count = 0;
};
std::map<std::pair<Way, int>, Means> &results()
{
    static std::map<std::pair<Way, int>, Means> all;
    return all;
}

void measure(benchmark::State &state, Way way)
{
    Fixture &f = fixture();
    PageView *view = f.view.get();
    const int megabytes = int(state.range(0));
    const QString &html = f.pages.at(megabytes);
    const QString blank = f.dir.filePath(QStringLiteral("blank.html"));
    Means &means = results()[{way, megabytes}];
    for (auto _ : state) {
        // Start from an empty page, not timed.
        {
            bool done = false;
            QObject receiver;
            QObject::connect(view, &PageView::documentComplete, &receiver, [&] { done = true; });
            view->navigate(blank);
            if (!waitFor([&] { return done && !textShown(view); })) {
                state.SkipWithError("the empty page did not come");
                return;
            }
        }
        // Shared: an answer that arrives after a failed iteration writes nowhere it should not.
        auto finished = std::make_shared<bool>(false);
        QObject receiver;
        QElapsedTimer clock;
        clock.start();
        switch (way) {
        case Way::Reader:
            QObject::connect(view, &PageView::documentComplete, &receiver, [&] { view->insertBeforeEnd(html); });
            QObject::connect(view, &PageView::insertionComplete, &receiver, [finished] { *finished = true; });
            view->navigate(blank);
            break;
        case Way::WholeInsertion:
            QObject::connect(view, &PageView::documentComplete, &receiver, [&] {
                view->evaluate(
                    QStringLiteral("document.body.insertAdjacentHTML('beforeend', %1)").arg(PageScripts::literal(html)),
                    [finished](const QVariant &) { *finished = true; });
            });
            view->navigate(blank);
            break;
        case Way::PlainFile:
            QObject::connect(view, &PageView::documentComplete, &receiver, [finished] { *finished = true; });
            view->navigate(f.dir.filePath(QStringLiteral("plain-%1.html").arg(megabytes)));
            break;
        }
        if (!waitFor([&] { return textShown(view); })) {
            state.SkipWithError("the page's text never showed");
            return;
        }
        const double readable = clock.nsecsElapsed() / 1e9;
        // The end of the page laid out: everything is in place.
        if (!waitFor([finished] { return *finished; })
            || !evaluated(view, QStringLiteral("document.getElementById('end').getBoundingClientRect().bottom"))) {
            state.SkipWithError("the page never finished");
            return;
        }
        const double complete = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(readable);
        means.readable += readable;
        means.complete += complete;
        ++means.count;
    }
    state.counters["readable_s"] = means.readable / means.count;
    state.counters["complete_s"] = means.complete / means.count;
    state.counters["MB"] = megabytes;
}

void BM_ReaderPage(benchmark::State &state)
{
    measure(state, Way::Reader);
}
void BM_WholeInsertion(benchmark::State &state)
{
    measure(state, Way::WholeInsertion);
}
void BM_PlainFile(benchmark::State &state)
{
    measure(state, Way::PlainFile);
}

// The 10 MB page takes tens of seconds the slow ways: a few iterations make the mean.
BENCHMARK(BM_ReaderPage)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeInsertion)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFile)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void printSummary()
{
    const auto &all = results();
    for (int megabytes : {1, 10}) {
        const auto baseline = all.find({Way::PlainFile, megabytes});
        if (baseline == all.end() || !baseline->second.count)
            continue;
        const Means &b = baseline->second;
        for (const auto &[way, label] :
             {std::pair{Way::Reader, "reader (pieces)"}, std::pair{Way::WholeInsertion, "one insertion"}}) {
            const auto found = all.find({way, megabytes});
            if (found == all.end() || !found->second.count)
                continue;
            const Means &m = found->second;
            std::printf("%2d MB %-16s readable %6.2f s, complete %6.2f s; plain file readable %6.2f s, "
                        "complete %6.2f s; ratio readable %.3f, complete %.3f\n",
                        megabytes, label, m.readable / m.count, m.complete / m.count, b.readable / b.count,
                        b.complete / b.count, (m.readable / m.count) / (b.readable / b.count),
                        (m.complete / m.count) / (b.complete / b.count));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox refuses to run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    StyleSheetScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture(); // pages written before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    fixtureSlot().reset();
    return 0;
}
