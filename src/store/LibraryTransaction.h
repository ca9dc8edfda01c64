#pragma once

class Library;

// A change of several statements that lands whole or not at all: begun when made, undone
// when it goes out of scope uncommitted (a statement threw).
class LibraryTransaction
{
public:
    explicit LibraryTransaction(const Library &library);
    ~LibraryTransaction();

    LibraryTransaction(const LibraryTransaction &) = delete;
    LibraryTransaction &operator=(const LibraryTransaction &) = delete;

    void commit();

private:
    const Library &m_library;
    bool m_open = true;
};
