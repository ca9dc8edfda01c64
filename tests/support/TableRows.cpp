/*
 * Counts a table's rows with the SQLite C API on a read-only connection, giving -1 when opening,
 * preparing or stepping fails.
 */
#include "support/TableRows.h"

#include <sqlite3.h>

#include <QFile>

qint64 tableRows(const QString &databasePath, const QString &table)
{
    sqlite3 *db = nullptr;
    qint64 rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        const QByteArray sql = "SELECT count(*) FROM \"" + table.toUtf8() + '"';
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    // Called even when opening failed, because sqlite3_open_v2 can still hand back a handle that
    // must be closed.
    sqlite3_close(db);
    return rows;
}
