#pragma once

#include <memory>

#include <QString>

class Library;

// The program's one connection to its library. It may be closed while windows that read
// the library are still on the screen (the main menu closes it when the platform's close
// command closes the menu); whoever reads next gets it opened again on the same file, so
// no reader ever meets a closed connection.
class LibraryConnection
{
public:
    LibraryConnection();
    ~LibraryConnection();

    LibraryConnection(const LibraryConnection &) = delete;
    LibraryConnection &operator=(const LibraryConnection &) = delete;

    // Opens the file and keeps its path for reopening; throws LibraryError.
    void open(const QString &databasePath);
    void close();
    bool isOpen() const { return m_library != nullptr; }
    // The file last asked for; empty before the first open.
    QString path() const { return m_path; }

    // The open library, opened again first when it was closed. Throws LibraryError when it
    // cannot be opened (the file has gone) or no file was ever given.
    Library &library();

private:
    QString m_path;
    std::unique_ptr<Library> m_library;
};
