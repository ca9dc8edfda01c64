#pragma once

#include <QString>

// Tells an old library's Jet (Access) database from an SQLite one by its first bytes, so that
// opening one says what it is and how to import it rather than "file is not a database".
class JetFileDetector
{
public:
    // True when the file starts with the header of a Jet 3 or 4 database or an ACE (.accdb) one.
    static bool isJetDatabase(const QString &path);
    // The user's message (Persian) for a library whose database is the Jet file at path,
    // naming the command that imports it into a folder beside the old library.
    static QString message(const QString &path);
    // That command, ready to be typed.
    static QString importCommand(const QString &path);
};
