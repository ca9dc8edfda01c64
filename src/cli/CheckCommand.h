#pragma once

#include <QString>

#include "cli/TextCommand.h"

class Library;
class QTextStream;

// "ganjine check": every fault of the library, one line each (or one JSON document), with a
// progress bar on standard error when that is a terminal. Returns 1 when anything was found.
namespace CheckCommand {

struct Request
{
    QString mediaBaseDir; // where the viewer looks for media files and covers
    QString libraryName;  // as the report names the library, control characters escaped
    bool json = false;
};

int run(const Library &library, const Request &request, QTextStream &out);

// Its entry in the command table: the library of the current folder, read only.
TextCommand command();

} // namespace CheckCommand
