#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "store/Library.h"

// The library a text command works on: the one in the current folder, which --library has
// made current. The folder's name need not be UTF-8, so it is given and entered as bytes.
namespace LibraryFolder {

// The value of --library exactly as the bytes given: a folder name that is not UTF-8 does not
// survive the parser's text. The last one given wins, as it does for the parser.
QByteArray fromArguments(int argc, char **argv);

// The database file in the folder as the system names it: a "\" in the folder's name stays.
QString databaseFile();
std::unique_ptr<Library> open(Library::OpenMode mode = Library::OpenMode::Automatic,
                              Library::Statements statements = Library::Statements::Refused);
// Where the viewer would look for covers and media: beside the program when it holds a theme
// folder, else the library folder as the system names it.
QString mediaBaseDir();

// Notes the current folder as the one the command was started in; called before --library
// makes another current.
void noteStartingFolder();
// Where the command was started: a path given on the command line is meant from there. The
// current folder when none was noted.
QString startingFolder();

// The current folder as the bytes the system names it by, escaped for a report.
QString shownCurrentDir();
// A path escaped for a message; one in the library folder is named from the folder the user
// gave, not from the descriptor the program may read it through.
QString shownPath(const QString &path);
// A message escaped, with every mention of the library folder named as shownPath names it.
QString shownMessage(const QString &message);

} // namespace LibraryFolder
