/*
 * Wraps one prepared engine statement: parameters are bound by 1-based index, rows are stepped
 * through and the current row's columns read, and any engine error becomes a LibraryError carrying
 * the connection's message and cause. A statement is stepped, read, then reset before it is bound
 * again; with, run and hasRow do that reset for the caller.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include "store/LibraryError.h"

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // A null connection has no message to ask for, so it is reported as out of memory.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        throw LibraryError(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"),
                           LibraryError::causeOfEngineCode(db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::with(qint64 value)
{
    // The reset clears every binding as well, so any parameter after the first is NULL until bound
    // again.
    reset();
    return bind(1, value);
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bindText(int index, const std::string *text)
{
    // SQLITE_STATIC makes the engine use the caller's bytes as they are, without copying them.
    if (text)
        sqlite3_bind_text(m_statement, index, text->data(), int(text->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(m_statement, index);
    return *this;
}

SqliteStatement &SqliteStatement::bindText(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since the UTF-8 array is gone when this
    // returns.
    sqlite3_bind_text(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    // The engine keeps a pointer to the array's data, so the array must stay alive and unchanged
    // until the statement is reset or bound again.
    sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    return *this;
}

SqliteStatement &SqliteStatement::bindColumn(int index, sqlite3_stmt *row, int column)
{
    sqlite3_bind_value(m_statement, index, sqlite3_column_value(row, column));
    return *this;
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // Anything but a row or the end is an error; fail throws and never returns.
    if (result != SQLITE_DONE)
        fail();
    return false;
}

void SqliteStatement::run()
{
    // Takes one step only, so of a statement that gives rows just the first is read.
    step();
    reset();
}

bool SqliteStatement::hasRow()
{
    const bool row = step();
    reset();
    return row;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

SqliteStatement::Type SqliteStatement::type(int column) const
{
    return Type(sqlite3_column_type(m_statement, column));
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// The type is asked before the text: reading converts the value, and the type after that is
// undefined.
SqliteStatement::Field SqliteStatement::field(int column) const
{
    const bool null = isNull(column);
    return {textView(column), null};
}

std::string_view SqliteStatement::textView(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

QString SqliteStatement::text(int column) const
{
    const std::string_view bytes = textView(column);
    return bytes.data() ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size())) : QString();
}

QStringView SqliteStatement::textView16(int column) const
{
    const void *units = sqlite3_column_text16(m_statement, column);
    // The byte count is asked after the text, which it then measures in UTF-16; halving it gives
    // code units.
    const qsizetype length = qsizetype(sqlite3_column_bytes16(m_statement, column)) / 2;
    return units ? QStringView(static_cast<const QChar *>(units), length) : QStringView();
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        // NULL gives a null variant typed as QString.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return QVariant(textView16(column).toString());
    }
}

void SqliteStatement::fail() const
{
    // The engine's words, as the library's own queries say them: a reader is not shown SQL.
    throw LibraryError(QString::fromUtf8(sqlite3_errmsg(m_db)),
                       LibraryError::causeOfEngineCode(sqlite3_extended_errcode(m_db)));
}
