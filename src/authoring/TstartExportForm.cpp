/*
 * Runs a CD export on a worker thread and shows its state in one fixed dialog. The single button's
 * caption acts as the state (start, then cancel while running, then end), and Button2Click
 * branches on it. startExport builds a CdExportRequest from the library's folder, the chosen
 * folder and nav.exportCdId, and runs CdExport in a QThread. Progress comes back to the GUI thread
 * through queued calls tagged with a run number. The finished signal, a cancel, closing or
 * destruction all end in joinWorker, which waits for the thread and hands back m_result.
 */
#include "authoring/TstartExportForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include "skin/WindowLayouts.h"
#include "store/Library.h"
#include "store/RowId.h"
#include "widgets/Navigator.h"
#include "widgets/NumberRunLabel.h"
#include "widgets/ProgramContext.h"

namespace {

// The three captions double as the state: Button2Click compares the button's text against them.
const QString startCaption = QStringLiteral("شروع");
const QString cancelCaption = QStringLiteral("انصراف");
const QString endCaption = QStringLiteral("پايان");
const QString readyText = QStringLiteral("براي شروع عمليات تهيه خروجي ، کليد زير را فشار دهيد");
const QString runningText = QStringLiteral("در حال تهيه خروجي . لطفا کمي صبر کنيد");
const QString doneText = QStringLiteral("عمليات خروجي گرفتن از اطلاعات با موفقيت به پايان رسيد");
const QString cancelledText = QStringLiteral("عمليات تهيه خروجي لغو شد و چيزي نوشته نشد");
const QString failedText = QStringLiteral("تهيه خروجي انجام نشد و چيزي نوشته نشد: %1");
const QString noCdText = QStringLiteral("شماره لوح خروجي مشخص نشده است");
const QString indexingText = QStringLiteral("ساختن فهرست جستجو");
// %1 is filled with the count of missing files; unknownPartsText below takes the count of rows set
// aside.
const QString missingFilesText = QStringLiteral("%1 پرونده پيدا نشد");
const QString unknownPartsText = QStringLiteral("%1 رديف با نوع ناشناخته کنار گذاشته شد");
const QString rowsKeptText = QStringLiteral("فهرست خروجي اين لوح پاک نشد، چون بانک اطلاعات قابل نوشتن نيست");

} // namespace

TstartExportForm::TstartExportForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::startExportForm(), false)
{
    build();
    m_status = control<QLabel>(QStringLiteral("Label1"));
    // Button2 is the start, cancel and end button; Button1 picks a folder and then starts.
    m_button = control<QPushButton>(QStringLiteral("Button2"));
    m_progress = control<QProgressBar>(QStringLiteral("ExportProgress"));
    m_item = control<QLabel>(QStringLiteral("ExportItem"));
    setLayoutDirection(Qt::RightToLeft);
    // A fixed dialog frame without border icons: the one way out is the button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fixed at the layout's size.
    setFixedSize(layout().size);
    onSignal(m_button, &QPushButton::clicked, &TstartExportForm::Button2Click);
    onSignal(control<QPushButton>(QStringLiteral("Button1")), &QPushButton::clicked, &TstartExportForm::Button1Click);
}

TstartExportForm::~TstartExportForm()
{
    // The flag is set before waiting, so the worker, which was handed &m_cancel, can stop rather
    // than run to its end while the form is destroyed.
    m_cancel = true;
    joinWorker();
}

QWidget *TstartExportForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind == u"TButton") {
        auto *button = new QPushButton(entry.label, parent);
        // Auto-default lets a focused button take Enter.
        button->setAutoDefault(true);
        return button;
    }
    if (entry.kind == u"TProgressBar") {
        auto *bar = new QProgressBar(parent);
        bar->setLayoutDirection(Qt::RightToLeft);
        bar->setTextVisible(false);
        return bar;
    }
    return nullptr;
}

void TstartExportForm::FormCreate()
{
    copyProgramFont();
}

void TstartExportForm::FormActivate()
{
    copyProgramFont();
    if (isExporting())
        return; // picked again by the user while it runs: the run's state stays on show
    // Otherwise the dialog is reset to ready: the start caption, the bar hidden and reset, and the
    // item line empty.
    m_status->setText(readyText);
    m_button->setText(startCaption);
    m_progress->reset();
    m_progress->hide();
    m_item->clear();
}

void TstartExportForm::FormClose()
{
    // Closing during a run cancels and waits for the worker.
    if (isExporting())
        cancelExport();
}

void TstartExportForm::Button2Click()
{
    const QString caption = m_button->text();
    if (caption == startCaption) {
        // With no folder chosen yet, start goes through the folder dialog first.
        if (context().nav.exportDir.isEmpty())
            Button1Click();
        else
            startExport();
    } else if (caption == cancelCaption) {
        // The cancel waits for the worker to end before the window closes.
        cancelExport();
        context().navigator->close(this);
    } else {
        // The end caption, or any other, just closes.
        context().navigator->close(this);
    }
}

void TstartExportForm::Button1Click()
{
    // A cancelled folder dialog returns an empty string, which also clears nav.exportDir, so no
    // export starts.
    context().nav.exportDir = QFileDialog::getExistingDirectory(this, QString(), context().nav.exportDir);
    if (!context().nav.exportDir.isEmpty())
        startExport();
}

void TstartExportForm::startExport()
{
    if (isExporting())
        return;
    // When nav.exportCdId gives no id, the dialog stops at the end caption and no thread is made.
    const std::optional<qint64> cdId = rowId(context().nav.exportCdId);
    if (!cdId) {
        m_status->setText(noCdText);
        m_button->setText(endCaption);
        return;
    }
    CdExportRequest request;
    // The library's folder is the folder of its file path.
    request.libraryFolder = QFileInfo(context().library().path()).absolutePath();
    request.targetFolder = context().nav.exportDir;
    request.cdId = *cdId;

    m_status->setText(runningText);
    m_button->setText(cancelCaption);
    // A range of 0 to 0 shows a busy bar until the first progress report sets a real range.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_item->clear();
    m_cancel = false;
    // Each start gets a new run number; queued progress and finished calls of an earlier run then
    // differ from m_run and are dropped.
    const quint64 run = ++m_run;
    // The worker only reads the request and writes m_result, which is read after it has ended.
    m_thread.reset(QThread::create([this, request, run] {
        CdExport exporter(request);
        m_result = exporter.startExport(
            [this, run](const CdExportProgress &progress) {
                // Progress is posted with a queued call to this object's thread, so showProgress
                // touches the widgets only on the GUI thread; the progress value is captured into
                // the call.
                QMetaObject::invokeMethod(
                    this, [this, run, progress] { showProgress(run, progress); }, Qt::QueuedConnection);
            },
            &m_cancel);
    }));
    // finished is checked against the run, so only the current run's end joins the thread.
    connect(m_thread.get(), &QThread::finished, this, [this, run] { guarded([this, run] { exportFinished(run); }); });
    m_thread->start();
}

void TstartExportForm::showProgress(quint64 run, const CdExportProgress &progress)
{
    if (run != m_run || !isExporting())
        return;
    // The bar's range is an int; large counts are scaled down.
    const qint64 scale = progress.total > 1000000 ? progress.total / 1000000 + 1 : 1;
    m_progress->setRange(0, int(progress.total / scale));
    m_progress->setValue(int(progress.done / scale));
    // During indexing the item line shows the indexing text instead of an item.
    m_item->setText(progress.stage == CdExportProgress::Stage::Indexing ? indexingText : progress.item);
}

void TstartExportForm::exportFinished(quint64 run)
{
    // A stale run is ignored. After a cancel, joinWorker has already reset m_thread, so it returns
    // none here and the result is not shown twice.
    if (run != m_run)
        return;
    if (const std::optional<CdExportResult> result = joinWorker())
        showResult(*result);
}

void TstartExportForm::cancelExport()
{
    m_cancel = true;
    if (const std::optional<CdExportResult> result = joinWorker())
        showResult(*result);
}

std::optional<CdExportResult> TstartExportForm::joinWorker()
{
    // With no thread there is nothing to join, so a second call after a join returns none.
    if (!m_thread)
        return std::nullopt;
    // m_result is read only after wait returns, when the worker has finished writing it.
    m_thread->wait();
    m_thread.reset();
    return m_result;
}

void TstartExportForm::showResult(const CdExportResult &result)
{
    // Every outcome ends on the end caption, so the next press closes the dialog.
    m_button->setText(endCaption);
    m_progress->hide();
    switch (result.outcome) {
    case CdExportResult::Outcome::Completed: {
        m_status->setText(doneText);
        // The completed notes are the counts of missing files and set-aside rows, plus the
        // kept-rows note, joined on one line; with no notes, the line is left empty.
        QStringList notes;
        if (!result.missingFiles.isEmpty())
            notes << missingFilesText.arg(result.missingFiles.size());
        if (!result.unknownParts.isEmpty())
            notes << unknownPartsText.arg(result.unknownParts.size());
        if (result.exportRowsKept)
            notes << rowsKeptText;
        m_item->setText(notes.join(QStringLiteral("، ")));
        break;
    }
    case CdExportResult::Outcome::Cancelled:
        m_status->setText(cancelledText);
        m_item->clear();
        break;
    case CdExportResult::Outcome::Failed:
        // %1 takes the result's error text.
        m_status->setText(failedText.arg(result.error));
        m_item->clear();
        break;
    }
}
