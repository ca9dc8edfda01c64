#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "store/MediaKind.h"

class Library;

// One fault found in a library: where it is and what it costs the reader.
struct LibraryProblem
{
    // A notice is something the library format allows that a preparer may still not mean,
    // such as a book filed under no subject; a library with notices alone is sound.
    enum class Severity { Problem, Notice };

    QString table;   // the table the row is in; for a missing table, the table itself
    QString row;     // "id 12", "rowid 7" (when the row's own id is not usable), "row 3" or empty
    QString code;    // a stable name for the kind of fault, such as "subject-parent-missing"
    QString message; // one line of English
    Severity severity = Severity::Problem;

    friend bool operator==(const LibraryProblem &, const LibraryProblem &) = default;
};

struct LibraryCheckOptions
{
    // The folder where the viewer looks for media files and covers.
    QString mediaBaseDir;
    // Whether the program can play or show a file of this kind with this suffix (no dot,
    // lower case). Unset: every suffix is taken as playable.
    std::function<bool(MediaKind kind, const QString &suffix)> hasDecoder;
    // Whether the file decodes as a picture. Unset: covers are only looked for.
    std::function<bool(const QString &file)> decodesAsPicture;
    // Called as the check goes on; total stays the same for one run.
    std::function<void(qint64 done, qint64 total)> progress;
};

// Reads a library the way the viewer does and reports every fault that hides or drops
// something: the schema against the program's own, ids that are not whole numbers, subjects
// no list reaches (with the reason), books and items no browser lists, links and pages that
// point nowhere, missing or unreadable files, NULL titles. The library is only read.
// Problems come in a fixed order: the schema, then table by table in row order.
QList<LibraryProblem> checkLibrary(const Library &library, const LibraryCheckOptions &options);
