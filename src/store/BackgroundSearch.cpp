/*
 * Runs one library search or count at a time on a thread of its own, with its own Library
 * connection, and reports back on the object's thread. start() stops any earlier run, numbers the
 * new one and shares a Run with the worker, which publishes its sqlite handle there so stop() can
 * interrupt it. Results come back through a queued call that drops any number no longer current.
 * Stopped threads wait in m_ending until they finish, and the destructor waits for all of them.
 */
#include "store/BackgroundSearch.h"

#include <atomic>

#include <sqlite3.h>

#include <QScopeGuard>
#include <QThread>

#include "store/Library.h"
#include "store/LibraryError.h"

// What the window's thread and the search's thread share: the stop flag, and the connection
// to interrupt while it is open.
struct BackgroundSearch::Run
{
    std::mutex lock;
    sqlite3 *handle = nullptr;
    std::atomic_bool cancelled = false;

    // The flag is set before the lock is taken. A worker that has not yet published its handle
    // will see the flag and skip the query; one that has published it is interrupted.
    void stop()
    {
        cancelled = true;
        const std::lock_guard<std::mutex> guard(lock);
        if (handle)
            sqlite3_interrupt(handle);
    }
};

BackgroundSearch::BackgroundSearch(QObject *parent)
    : QObject(parent)
{
}

BackgroundSearch::~BackgroundSearch()
{
    stopAll();
    for (const std::unique_ptr<QThread> &thread : m_ending)
        thread->wait();
}

void BackgroundSearch::stopAll()
{
    if (m_run)
        m_run->stop();
    if (m_thread)
        m_ending.push_back(std::move(m_thread));
    m_run.reset();
    // Numbers start at 1, so a zero here makes any result the old run already queued fail its
    // number check.
    m_running = 0;
    // Unfinished threads stay in the list, so none is destroyed while it is still running.
    std::erase_if(m_ending, [](const std::unique_ptr<QThread> &thread) { return thread->isFinished(); });
}

void BackgroundSearch::cancel()
{
    stopAll();
}

quint64 BackgroundSearch::start(const QString &libraryPath, const SearchRequest &request, Work work,
                                const SearchIndex::FileInUse &index)
{
    stopAll();
    const quint64 number = ++m_number;
    m_running = number;
    auto run = std::make_shared<Run>();
    m_run = run;
    // run is captured by value, so the worker keeps the shared state alive after m_run is reset.
    m_thread.reset(QThread::create([this, run, number, libraryPath, request, work, index] {
        SearchResult result;
        QString error;
        try {
            const std::unique_ptr<Library> library = Library::open(libraryPath);
            {
                const std::lock_guard<std::mutex> guard(run->lock);
                run->handle = library->handle();
            }
            // Forgotten before the connection closes, however the search ends.
            const auto forget = qScopeGuard([&run] {
                const std::lock_guard<std::mutex> guard(run->lock);
                run->handle = nullptr;
            });
            if (!run->cancelled) {
                // The file the window's index answers from, if it is still the one at its path;
                // otherwise the scan answers, with the same hits.
                bool attached = false;
                if (!index.isNull()) {
                    try {
                        // A failed attach is swallowed here; the plain scan then answers with the
                        // same hits.
                        attached = SearchIndex::attachTo(*library, index);
                    } catch (const LibraryError &) {
                    }
                }
                const SearchQuery query =
                    attached ? SearchQuery(*library, SearchQuery::IndexAttached{}) : SearchQuery(*library);
                if (work == Work::Count)
                    result.total = query.count(request);
                else
                    result.hits = query.hits(request);
            }
        } catch (const LibraryError &failure) {
            error = failure.message();
        }
        // A cancelled run posts nothing, not even the error left by an interrupted query.
        if (run->cancelled)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, number, result, error] {
                if (number != m_running)
                    return;
                m_running = 0;
                if (error.isEmpty())
                    emit finished(number, result);
                else
                    emit failed(number, error);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
    return number;
}
