#pragma once

#include <QString>

// The number of rows of a table in a database file, read as another program would read it
// (read-only, through the engine directly); -1 when the file or the table cannot be read.
qint64 tableRows(const QString &databasePath, const QString &table);
