// The image view with a camera photo: opening and showing a 24- and a 48-megapixel JPEG in the
// photo viewer's view (603 x 409, stretched), against a plain full QImageReader::read() of the
// same file; and one pan step of 10 pixels at scale 2.0, against repainting the whole view.
// The photos are generated at the start of the run, before any timing.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintEvent>
#include <QTemporaryDir>

#include "imageview/PhotoDecoder.h"
#include "imageview/PhotoViewLoader.h"
#include "imageview/TFCImage.h"

namespace {

const QSize viewSize(603, 409);
const QSize photo24(6000, 4000);
const QSize photo48(8000, 6000);

// Smooth shading with grain, so the JPEG carries about the detail of a camera photo (a flat
// picture would decode unrealistically fast).
QImage photoLike(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const int r = (x * 200) / size.width() + ((x / 97 + y / 53) % 3) * 15 + grain;
            const int g = (y * 180) / size.height() + ((x / 31) % 2) * 20 + grain;
            const int b = ((x + y) * 160) / (size.width() + size.height()) + ((y / 71) % 4) * 12 + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

struct Photos
{
    QTemporaryDir dir;
    QString path24;
    QString path48;
};

Photos &photos()
{
    static Photos instance;
    return instance;
}

bool writePhotos()
{
    Photos &p = photos();
    if (!p.dir.isValid())
        return false;
    p.path24 = p.dir.filePath(QStringLiteral("photo24.jpg"));
    p.path48 = p.dir.filePath(QStringLiteral("photo48.jpg"));
    for (const auto &[path, size] : {std::pair{p.path24, photo24}, std::pair{p.path48, photo48}}) {
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        if (!writer.write(photoLike(size)))
            return false;
    }
    return true;
}

qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The most memory the work held at once beyond what the process held before: the kernel's
// peak resident size, reset just before the work. Large pictures are mapped and unmapped
// whole, so what a previous run freed does not hide in the figure.
double peakMegabytes(const std::function<void()> &work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = statusKilobytes("VmRSS:");
    work();
    return (statusKilobytes("VmHWM:") - before) / 1024.0;
}

std::unique_ptr<TFCImage> photoViewerView()
{
    // FCImage1 as the photo viewer sets it up.
    auto view = std::make_unique<TFCImage>();
    view->SetBorderStyle(bsNone);
    view->SetImageAlignment(iaCenter);
    view->SetTransparent(true);
    view->SetColor(Qt::white);
    view->SetScaleMode(smStretch);
    view->resize(viewSize);
    view->show();
    QApplication::processEvents();
    return view;
}

void openAndShow(benchmark::State &state, const QString &path)
{
    auto view = photoViewerView();
    PhotoViewLoader loader(view.get());
    const auto once = [&] {
        if (loader.load(path) != PhotoStatus::Ok)
            state.SkipWithError("the photo did not open");
        view->repaint();
    };
    view->SetPicture(QImage());
    state.counters["peakMB"] = peakMegabytes(once);
    for (auto _ : state)
        once();
    state.counters["heldKB"] = view->Picture().sizeInBytes() / 1024.0;
}

void plainRead(benchmark::State &state, const QString &path, int allocationLimit)
{
    const int saved = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(allocationLimit);
    bool failed = false;
    const auto once = [&] {
        QImage image = QImageReader(path).read();
        failed = failed || image.isNull();
        benchmark::DoNotOptimize(image.constBits());
    };
    state.counters["peakMB"] = peakMegabytes(once);
    for (auto _ : state)
        once();
    QImageReader::setAllocationLimit(saved);
    if (failed)
        state.SkipWithError("QImageReader::read() refused the picture (above the allocation limit)");
}

void BM_OpenShow24(benchmark::State &state)
{
    openAndShow(state, photos().path24);
}

void BM_PlainRead24(benchmark::State &state)
{
    plainRead(state, photos().path24, QImageReader::allocationLimit());
}

void BM_OpenShow48(benchmark::State &state)
{
    openAndShow(state, photos().path48);
}

void BM_PlainRead48(benchmark::State &state)
{
    plainRead(state, photos().path48, QImageReader::allocationLimit());
}

// The same read with Qt's limit lifted far enough, for figures to compare with.
void BM_PlainRead48Lifted(benchmark::State &state)
{
    plainRead(state, photos().path48, 512);
}

// Counts the paints a step really made, so a step that painted nothing cannot pass for fast.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

struct PanSetup
{
    std::unique_ptr<TFCImage> view;
    PaintCounter counter;
};

std::unique_ptr<PanSetup> panSetup(benchmark::State &state)
{
    auto setup = std::make_unique<PanSetup>();
    setup->view = photoViewerView();
    TFCImage &view = *setup->view;
    const DecodedPhoto full = PhotoDecoder(photos().path24).decodeFull();
    if (!full.isFullSize()) {
        state.SkipWithError("the full photo did not decode");
        return setup;
    }
    view.SetScaleMode(smScale);
    view.SetPicture(full.image);
    view.SetScale(2.0);
    view.ScrollTo(QPoint(6000, 4000));
    view.repaint();
    QApplication::processEvents();
    view.installEventFilter(&setup->counter);
    state.counters["copyKind"] = int(view.DisplayCopyKind());
    return setup;
}

void BM_PanStep(benchmark::State &state)
{
    auto setup = panSetup(state);
    TFCImage &view = *setup->view;
    int direction = 1;
    for (auto _ : state) {
        // What a drag of 10 pixels does: the view scrolls, and the paint that follows fills
        // the strip it uncovered.
        view.ScrollTo(view.Offset() + QPoint(10 * direction, 0));
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        direction = -direction;
    }
    state.counters["paints/step"] = double(setup->counter.paints) / state.iterations();
    state.counters["pixels/step"] = double(setup->counter.pixels) / state.iterations();
}

void BM_FullRepaint(benchmark::State &state)
{
    auto setup = panSetup(state);
    TFCImage &view = *setup->view;
    for (auto _ : state)
        view.repaint();
    state.counters["paints/step"] = double(setup->counter.paints) / state.iterations();
    state.counters["pixels/step"] = double(setup->counter.pixels) / state.iterations();
}

BENCHMARK(BM_OpenShow24)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainRead24)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenShow48)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainRead48)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainRead48Lifted)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's mean real time and peak memory, so the ratios come from this run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            Figures &figures = m_figures[run.run_name.function_name];
            if (run.error_occurred) {
                figures.error = run.error_message;
                continue;
            }
            figures.time += run.GetAdjustedRealTime();
            const auto peak = run.counters.find("peakMB");
            if (peak != run.counters.end())
                figures.peak += peak->second.value;
            ++figures.count;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio(const char *label, const std::string &a, const std::string &b, const char *unit) const
    {
        const auto x = m_figures.find(a);
        const auto y = m_figures.find(b);
        if (x == m_figures.end() || y == m_figures.end())
            return;
        if (!x->second.error.empty() || !y->second.error.empty()) {
            std::printf("%s: %s\n", label, (x->second.error.empty() ? y->second.error : x->second.error).c_str());
            return;
        }
        const Figures &p = x->second;
        const Figures &q = y->second;
        std::printf("%s: time %.3f %s / %.3f %s = %.3f", label, p.meanTime(), unit, q.meanTime(), unit,
                    p.meanTime() / q.meanTime());
        if (p.peak > 0 && q.peak > 0)
            std::printf("; peak memory %.1f MB / %.1f MB = %.3f", p.meanPeak(), q.meanPeak(),
                        p.meanPeak() / q.meanPeak());
        std::printf("\n");
    }

private:
    struct Figures
    {
        double time = 0;
        double peak = 0;
        int count = 0;
        std::string error;
        double meanTime() const { return count ? time / count : 0; }
        double meanPeak() const { return count ? peak / count : 0; }
    };
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char **argv)
{
    // Every block of 64 KB or more gets its own mapping, returned when freed: otherwise glibc
    // raises that threshold after the first large free and later blocks reuse resident heap,
    // which the peak figure would not see.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!writePhotos()) {
        std::fprintf(stderr, "could not write the test photos\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("open and show 24 MP / plain read 24 MP", "BM_OpenShow24", "BM_PlainRead24", "ms");
    reporter.printRatio("open and show 48 MP / plain read 48 MP (default limit)", "BM_OpenShow48", "BM_PlainRead48",
                        "ms");
    reporter.printRatio("open and show 48 MP / plain read 48 MP (limit lifted)", "BM_OpenShow48",
                        "BM_PlainRead48Lifted", "ms");
    reporter.printRatio("pan step of 10 px / full repaint, 24 MP at 2.0", "BM_PanStep", "BM_FullRepaint", "us");
    benchmark::Shutdown();
    return 0;
}
