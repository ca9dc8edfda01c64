#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What mdbtools' own mdb-export prints for a table, split into rows and fields without any
// quoting to undo: fields and rows are parted by the ASCII unit and record separators, NULL
// (and, as mdbtools binds it, an empty text) is the group separator, dates are in SQLite's
// form, binary is hex.
struct MdbExport
{
    QStringList header;
    QList<QStringList> rows;
    QString error; // empty when mdb-export ran

    static inline const QString null = QStringLiteral("\x1d");

    static MdbExport table(const QString &file, const QString &table, const QProcessEnvironment &environment);
    // The user tables, as mdb-tables lists them.
    static QStringList tables(const QString &file, const QProcessEnvironment &environment, QString *error);
};
