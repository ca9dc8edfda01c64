#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// An old library's database, a Jet (Access) file, read through mdbtools. The file is opened
// read-only and never written. Text comes out as mdbtools decodes it (UTF-16, compressed or
// not, in Jet 4; the code page of MDB_JET3_CHARSET in Jet 3), so the program does no text
// conversion of its own.
class JetDatabase
{
public:
    // How a column's values are kept in the new library.
    enum class Storage { Integer, Real, Text, Date, Blob };

    struct Column
    {
        QString name;
        int jetType = 0; // mdbtools' MDB_* type number
        Storage storage = Storage::Text;
    };

    struct Table
    {
        QString name;
        QList<Column> columns;
        qint64 rowCount = 0; // as the file's table definition says
    };

    // Jet 3 files carry no code page; a Persian library of that age was written in Windows'
    // Arabic code page, which mdbtools is told unless MDB_JET3_CHARSET already names one.
    static constexpr const char *persianJet3Charset = "CP1256";

    // Throws LibraryError when the file cannot be read as a Jet database.
    static std::unique_ptr<JetDatabase> open(const QString &path);
    ~JetDatabase();
    JetDatabase(const JetDatabase &) = delete;
    JetDatabase &operator=(const JetDatabase &) = delete;

    // The user tables in the file's catalogue order; Access's own MSys tables are left out.
    QStringList tableNames() const;
    Table table(const QString &name) const;
    // Calls row with each row's values in column order: NULL as a null QVariant, integers as
    // qint64, floating point as double, dates as "yyyy-MM-dd hh:mm:ss" text, binary as
    // QByteArray, the rest as text. Stops early when row returns false. Throws LibraryError
    // for a value it cannot read whole.
    void readRows(const QString &table, const std::function<bool(const QVariantList &)> &row) const;

    // The SQL type a column of this storage is declared with.
    static QString declaredType(Storage storage);
    // Money, fractional decimal and GUID columns are kept as the text mdbtools prints for them;
    // a decimal column without a fraction that fits 64 bits is an integer column.
    static Storage storageOf(int jetType, int scale = 0, int precision = 0);

private:
    struct Handle;
    explicit JetDatabase(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};
