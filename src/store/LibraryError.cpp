/*
 * Maps SQLite result codes to the program's failure causes.
 */
#include "store/LibraryError.h"

#include <sqlite3.h>

LibraryError::Cause LibraryError::causeOfEngineCode(int code)
{
    // The low byte of an extended result code is its primary code, so SQLITE_BUSY_SNAPSHOT maps
    // like SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return Cause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    case SQLITE_INTERRUPT:
        return Cause::Interrupted;
    default:
        return Cause::Other;
    }
}
