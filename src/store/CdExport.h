#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>

#include "store/MediaKind.h"

class Library;

// What to export: the Export rows of one CD id of the library in libraryFolder, into
// targetFolder (which must exist; its "Data" folder is made when missing).
struct CdExportRequest
{
    QString libraryFolder; // holds info.dat, the media folders, "export" and "HTMLArea"
    QString targetFolder;
    qint64 cdId = 0;
    bool buildIndex = true; // the exported library's own search index, beside its info.dat
};

// How far an export is: rows written, then the search index built.
struct CdExportProgress
{
    enum class Stage { Writing, Indexing };
    Stage stage = Stage::Writing;
    qint64 done = 0;
    qint64 total = 0;
    QString item; // the title of the book or media item being written; empty while indexing
};

struct CdExportResult
{
    enum class Outcome { Completed, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString error; // why it failed, in the engine's or the file system's words

    QString databaseFile; // DIR/Data/info.dat
    qint64 books = 0;
    qint64 pages = 0;
    qint64 subjects = 0;
    qint64 mediaItems = 0;
    qint64 filesCopied = 0; // media files and covers

    QStringList unknownParts;   // Export rows whose part names no kind, as stored
    QStringList missingItems;   // "Photo 12": rows naming an item the library does not have
    QStringList missingFiles;   // media files and covers not found, as the library names them
    qint64 missingSubjects = 0; // subjects (or parents) named but absent from the library

    bool indexBuilt = false;
    // The library could not be written (read-only, locked): its Export rows of this CD stay.
    bool exportRowsKept = false;
    QString keptBecause;

    bool completed() const { return outcome == Outcome::Completed; }
};

// Writes a selected part of a library into a folder from which a CD is made: a database
// holding the selected books with their pages and the selected media items, the subjects they
// are filed under with all their ancestors, the media files and covers, the viewer's support
// files, and a search index. The target's "Data" folder is itself a library.
//
// Works on connections of its own (the library read-only, the target read-write, and a short
// write at the end that removes the exported CD's Export rows), so it runs on any one thread.
// The database is written into a temporary file in "Data" and renamed into place only when
// complete: a failed, cancelled or killed export leaves no half-written info.dat and does not
// change the library.
class CdExport
{
public:
    using Progress = std::function<void(const CdExportProgress &)>;

    explicit CdExport(CdExportRequest request);
    ~CdExport();
    CdExport(const CdExport &) = delete;
    CdExport &operator=(const CdExport &) = delete;

    // Runs the export. cancel is polled between items; a cancelled export leaves things as a
    // failed one does. Never throws: every failure is in the result.
    CdExportResult startExport(const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

private:
    struct Run;
    void writeRows(Run &run);
    void exportBooks(Run &run);
    void exportItem(Run &run, MediaKind kind, qint64 itemId);
    // Copies one subject and, up to the first one copied before, its ancestors.
    void insertTreeInfo(Run &run, MediaKind kind, qint64 subjectId);
    void copyFixedFiles(Run &run) const;
    bool copyFile(Run &run, const QString &source, const QString &target) const;
    void buildIndex(Run &run);
    void clearExportRows(Run &run) const;

    CdExportRequest m_request;
};
