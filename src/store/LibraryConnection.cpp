/*
 * Keeps the last path given and owns at most one open Library, so library() can reopen that file
 * after a close.
 */
#include "store/LibraryConnection.h"

#include "store/Library.h"
#include "store/LibraryError.h"

LibraryConnection::LibraryConnection() = default;

LibraryConnection::~LibraryConnection() = default;

void LibraryConnection::open(const QString &databasePath)
{
    m_path = databasePath;
    // The old connection is released first. If Library::open throws, the object stays closed while
    // m_path already names the new file, so a later library() retries that file.
    m_library.reset();
    m_library = Library::open(databasePath);
}

void LibraryConnection::close()
{
    m_library.reset();
}

Library &LibraryConnection::library()
{
    if (!m_library) {
        if (m_path.isEmpty())
            throw LibraryError(QStringLiteral("No library has been opened"));
        m_library = Library::open(m_path);
    }
    return *m_library;
}
