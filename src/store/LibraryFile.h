#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

// Every file the program reads from a library or a skin comes from strangers: an INI may be a
// FIFO that never ends, a cover a link to /dev/zero. Before anything reads one, it must be a
// regular file (links followed) no larger than its kind needs; anything else is taken as
// missing, with one line on standard error naming the file and why.
namespace LibraryFile {

enum class Kind {
    SkinIni, // a window's placement INI
    Picture, // a cover or a theme picture
    Page,    // blank.html
    Photo,   // a photo item, decoded within its own memory limit
    Media,   // a film or sound handed to the player, which streams it
    Copied,  // a file the CD export copies as it is (the template database, start.exe, the sheet)
};

enum class State {
    Readable,
    Missing,    // nothing there, or a link to nothing: the ordinary absent file, said nowhere
    NotRegular, // a folder, FIFO, socket or device
    TooLarge,
    Unreadable, // there, but the system refuses to open it
};

struct Verdict
{
    State state = State::Missing;
    QString reason; // why the file is not read, in a few English words; empty when readable
};

// The largest file of the kind that is read at all.
qint64 sizeLimit(Kind kind);

// What the file is, without opening it.
Verdict inspect(const QString &path, Kind kind);

// inspect, saying on standard error why a file that is there is not read.
bool usable(const QString &path, Kind kind);

// The whole file, opened without waiting on anything that is not a regular file, so a file
// changed into a FIFO after a look at it cannot hang the program either. Absent when it is not
// usable (said on standard error as usable does).
std::optional<QByteArray> read(const QString &path, Kind kind);

// The one line usable writes, without the program's name: "<file>: <reason>, taken as missing".
QString refusalLine(const QString &path, const Verdict &verdict);

} // namespace LibraryFile
