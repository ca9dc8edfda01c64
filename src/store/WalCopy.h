#pragma once

#include <QString>

// A WAL library on read-only media may hold committed rows in its "-wal" file that the engine can
// only read by keeping shared memory beside it, which it cannot make there. The file and its
// WAL are copied into a private folder in the user's cache (else a temporary folder of this
// run), where the engine reads them together. The copy is made once and reused while the
// originals keep their sizes and times.
namespace WalCopy {

// The private copy of databasePath, made now or earlier; throws LibraryError when it cannot be
// made.
QString privateCopy(const QString &databasePath);

} // namespace WalCopy
