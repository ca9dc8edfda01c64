#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared once on an engine connection and run many times, for the loops that
// move many rows (the search index, the export), where preparing through Qt SQL for every
// row would cost more than the copy. Failures are thrown as LibraryError naming the statement.
class SqliteStatement
{
public:
    // A column's text as the engine holds it, and whether it was NULL.
    struct Field
    {
        std::string_view text;
        bool null = false;
    };

    // A value's storage class, as the engine numbers them.
    enum Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Ready for a new run with the given first parameter.
    SqliteStatement &with(qint64 value);
    SqliteStatement &bind(int index, qint64 value);
    // The bytes must outlive the step; null binds NULL.
    SqliteStatement &bindText(int index, const std::string *text);
    SqliteStatement &bindText(int index, const QString &text);
    SqliteStatement &bindBlob(int index, const QByteArray &bytes);
    // The value of another statement's current row, as it is: no conversion.
    SqliteStatement &bindColumn(int index, sqlite3_stmt *row, int column);

    // True while there is a row.
    bool step();
    // Runs it to its end and makes it ready again.
    void run();
    // Whether it gives a row; made ready again.
    bool hasRow();
    void reset();

    // Ask before reading the value: reading it as another type converts it.
    Type type(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;
    Field field(int column) const;
    std::string_view textView(int column) const;
    QString text(int column) const;
    // The text in UTF-16, valid until the next step or read of the column; no copy.
    QStringView textView16(int column) const;
    QByteArray blob(int column) const;
    // The value as Qt SQL hands it for this engine: a null variant for NULL, qlonglong, double,
    // QByteArray or QString by the value's own type.
    QVariant value(int column) const;
    sqlite3_stmt *handle() const { return m_statement; }

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};
