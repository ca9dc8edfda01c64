#pragma once

#include <atomic>
#include <memory>

#include "store/CdExport.h"
#include "widgets/ProgramWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The CD export window: a small framed dialog whose one visible button is its state ("شروع",
// "انصراف", "پايان"). The export runs on a thread of its own, so the window stays responsive,
// shows how far it is and can cancel it; the authoring menu sets the CD id and the folder
// before it opens the window.
class TstartExportForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TstartExportForm(ProgramContext &context);
    ~TstartExportForm() override;

    void FormCreate() override;
    void FormActivate() override;
    // Closed while it runs (the platform's close command): the export is cancelled.
    void FormClose() override;
    void Button2Click();
    // Asks for the export folder, then exports.
    void Button1Click();

    bool isExporting() const { return m_thread != nullptr; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    void startExport();
    void showProgress(quint64 run, const CdExportProgress &progress);
    void exportFinished(quint64 run);
    void cancelExport();
    // Waits for the worker and takes its result; nothing when no export runs.
    std::optional<CdExportResult> joinWorker();
    void showResult(const CdExportResult &result);

    QLabel *m_status = nullptr;
    QPushButton *m_button = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_item = nullptr;

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancel = false;
    CdExportResult m_result; // written by the worker, read once it has ended
    quint64 m_run = 0;       // reports of an earlier run are dropped
};
