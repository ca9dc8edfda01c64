#include "store/LibraryTransaction.h"

#include "store/Library.h"

LibraryTransaction::LibraryTransaction(const Library &library)
    : m_library(library)
{
    m_library.transaction();
}

LibraryTransaction::~LibraryTransaction()
{
    if (!m_open)
        return;
    try {
        m_library.rollback();
    } catch (...) {
        // The failure that brought us here is the one to report; the engine drops an
        // unfinished transaction when the connection closes.
    }
}

void LibraryTransaction::commit()
{
    m_library.commit();
    m_open = false;
}
