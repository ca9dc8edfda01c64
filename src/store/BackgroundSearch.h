#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <QObject>
#include <QString>

#include "store/SearchIndex.h"
#include "store/SearchQuery.h"

class QThread;
struct sqlite3;

// A search that may read every row, run off the window's thread on a connection of its own, so
// the window keeps drawing and taking input meanwhile: a page of hits by the scan, or the count
// of a search, through the index file the window's index answers from when it is given (each
// candidate is still compared with the library's row, so a common phrase's count reads every
// row either way). One at a time: a new one, cancel() or the object's end stops the one running
// at once (the engine is interrupted inside its statement), and only the latest one reports.
//
// Lives on the thread of the window that asks.
class BackgroundSearch : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundSearch(QObject *parent = nullptr);
    ~BackgroundSearch() override;

    enum class Work {
        Page,  // the request's page of hits; the result's total stays -1
        Count, // the number of hits; the result has no hits
    };
    // Starts reading the library at libraryPath for the request, after stopping the search
    // under way. Returns the search's number, which its report carries.
    quint64 start(const QString &libraryPath, const SearchRequest &request, Work work = Work::Page,
                  const SearchIndex::FileInUse &index = {});
    // Stops the search under way; it reports nothing.
    void cancel();
    bool isRunning() const { return m_running != 0; }

signals:
    void finished(quint64 number, const SearchResult &result);
    void failed(quint64 number, const QString &message);

private:
    struct Run;
    void stopAll();

    quint64 m_number = 0;
    quint64 m_running = 0; // the number of the search that may still report, 0 for none
    std::shared_ptr<Run> m_run;
    std::unique_ptr<QThread> m_thread;
    std::vector<std::unique_ptr<QThread>> m_ending; // stopped searches on their way out
};
