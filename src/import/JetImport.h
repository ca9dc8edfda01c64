#pragma once

#include <atomic>
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "import/LibraryTableWriter.h"

struct JetImportProgress
{
    enum class Stage { CopyingFiles, ImportingRows };
    Stage stage;
    qint64 done;
    qint64 total;
};

struct JetImportResult
{
    enum class Outcome { Completed, Cancelled, Failed };

    Outcome outcome = Outcome::Failed;
    QString error;
    QString libraryDir;   // the new library folder
    QString databaseFile; // its info.dat
    QList<ImportedTable> tables;
    qint64 rows = 0;
    qint64 filesCopied = 0;
    QStringList skippedFiles; // links and special files beside the old database, not copied
};

// Converts a library whose info.dat is a Jet (Access) database into one of the program's own:
// every table of the program's schema, filled with the rows of the old tables of the same
// names; tables and columns the schema does not know are kept as they are, typed from their
// Jet types; the media folders, blank.html and theme beside the old file are copied along.
// The old file and its folder are only read. The new library is made in a hidden folder beside
// the target and renamed into place when whole, so an import that fails, is stopped or is
// killed leaves no library at the target.
class JetImport
{
public:
    struct Request
    {
        QString source;    // the old info.dat
        QString targetDir; // must not exist yet, or be an empty folder
    };

    explicit JetImport(Request request);

    // Runs the import; progress is called as it goes, and a set stop flag ends it at the
    // next file or row with nothing left at the target.
    JetImportResult run(const std::function<void(const JetImportProgress &)> &progress = {},
                        const std::atomic_bool *stop = nullptr);

    // What is copied along from the old database's folder.
    static QStringList filesCopiedAlong();
    // The hidden folder an import into targetDir works in until it is whole.
    static QString workingDir(const QString &targetDir);

private:
    Request m_request;
};
