#pragma once

#include <atomic>
#include <map>
#include <memory>

#include <QObject>
#include <QSet>
#include <QString>

#include "store/SearchKind.h"

class Library;
class QThread;
struct SearchIndexTriggers;

// The search index of one library, kept beside "info.dat" when its folder can be written and
// otherwise in the user's cache folder (defaultPath). The library file is never changed.
//
// start() checks and builds the index in the background, on its own thread and connections,
// reporting progress; the windows never wait for it. Until the index is ready, and for the
// phrases it cannot narrow, SearchQuery reads every row instead, so answers never depend on
// it. It is never stale:
// - changes this program makes to the searched tables through the library connection are seen
//   by temporary triggers of that connection, and those rows are indexed again at once;
// - a change by another program is seen when the library is opened (the file's stamp differs
//   from the one recorded, and the rows are compared) and, while the program runs, before each
//   search (the engine's data version of the connection moves).
//
// Lives on the thread of the library connection. One per Library, destroyed before it.
class SearchIndex : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,     // not started, or cancelled: the scan answers
        Checking, // comparing the index with the library
        Building, // indexing rows
        Ready,    // the index answers
        Failed,   // could not be made; the scan answers
    };
    Q_ENUM(State)

    // indexPath empty: defaultPath(library.path()).
    explicit SearchIndex(Library &library, const QString &indexPath = {}, QObject *parent = nullptr);
    ~SearchIndex() override;

    // Beside the library when its folder can be written, else in the per-user cache folder.
    static QString defaultPath(const QString &libraryPath);
    // Where a library's own index lies: beside it, named after it.
    static QString besidePath(const QString &libraryPath);
    // Where its index lies in the per-user cache: keyed on the library file's real path.
    static QString cachePath(const QString &libraryPath);

    const QString &path() const { return m_path; }
    // What the index is doing, and while building how many rows of how many are indexed;
    // the windows put it into words.
    State state() const { return m_state; }
    qint64 progressDone() const { return m_done; }
    qint64 progressTotal() const { return m_total; }

    // Starts checking and, where needed, building. Does nothing while work is under way.
    void start();
    // For a reader that never writes the index (the search command): the index answers when
    // the file is the program's own and true for the library now; nothing is built, and a
    // change noticed later sends the search back to the scan. Returns whether it answers.
    bool useIfCurrent();
    // Stops the background work soon; what was indexed is kept for the next start.
    void cancel();

    // Whether the index answers for this kind now. May notice a change by another program and
    // start bringing the index up to date, and then answers false.
    bool canAnswer(SearchKind kind);
    // A statement on the index failed: the index is made again from scratch, once per run.
    void reportFailure(const QString &message);
    // Whether a statement on the index failed since it was opened (the scan answered it).
    bool hasFailed() const { return m_failed; }

    // The file answering now, as checked: what a search on a connection of its own attaches.
    struct FileInUse
    {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        bool isNull() const { return path.isEmpty(); }
    };
    // Null unless the index answers now (after canAnswer).
    FileInUse fileInUse() const;
    // Attaches that very file to another connection, on any thread, as SearchIndexSchema's
    // kAttachName; false, and nothing attached, when the file at the path is another one now
    // or not the program's own index.
    static bool attachTo(Library &library, const FileInUse &file);

signals:
    void stateChanged(SearchIndex::State state);
    void progressChanged(qint64 done, qint64 total);

private:
    enum class Job { Check, Verify, Rows, Rebuild };
    void run(Job job);
    static void seedFromBeside(const QString &libraryPath, const QString &indexPath);
    void finish(quint64 generation, bool completed, const QString &error, const QList<SearchKind> &kinds);
    void setState(State state);
    void setProgress(quint64 generation, qint64 done, qint64 total);
    void rowChanged(int table, qint64 id);
    void applyChanges();
    bool dataVersionMoved();
    qint64 dataVersion() const;
    void installTriggers();
    void removeTriggers();
    bool attach();
    void detach();
    bool attachedFileMoved();
    void recordStamp();

    Library &m_library;
    QString m_path;
    State m_state = State::Idle;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QString m_error;
    QSet<SearchKind> m_kinds;

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancel = false;
    quint64 m_generation = 0;
    bool m_verifyAgain = false;

    std::map<SearchKind, QSet<qint64>> m_changed;
    bool m_applyQueued = false;
    bool m_triggers = false;
    SearchIndexTriggers *m_relay = nullptr; // owned by the connection's function
    bool m_attached = false;
    bool m_rebuilt = false;
    bool m_failed = false;
    bool m_readOnlyUse = false;
    // Which file is attached (device, inode) and the engine's data version of it then: the
    // index in use is always the file at the path, as it was checked.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    qint64 m_indexDataVersion = 0;
    qint64 m_dataVersion = 0;

    friend struct SearchIndexTriggers;
};
