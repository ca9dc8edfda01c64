#include "import/JetDatabase.h"

#include <cstdlib>
#include <vector>

// mdbtools.h includes glib inside extern "C", where glib's C++ templates may not stand: glib first.
#include <glib.h>
#include <mdbtools.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "store/LibraryError.h"

struct JetDatabase::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

// mdbtools writes every value through a buffer of this size and cuts what does not fit; a
// memo that fills it is refused rather than imported short.
constexpr size_t bindSize = 4 * 1024 * 1024;
// The row offsets on a data page carry flags in their top bits.
constexpr int rowOffsetMask = 0x1fff;
// SQLite's own date and time form, which its date functions read.
constexpr const char *dateFormat = "%Y-%m-%d %H:%M:%S";

struct TableDefFree
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableDefFree>;

MdbCatalogEntry *catalogEntry(MdbHandle *mdb, const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && wanted == entry->object_name)
            return entry;
    }
    throw LibraryError(QStringLiteral("The Jet database has no table %1").arg(name));
}

TableDef readTable(MdbHandle *mdb, const QString &name)
{
    TableDef table(mdb_read_table(catalogEntry(mdb, name)));
    if (!table || !mdb_read_columns(table.get()))
        throw LibraryError(QStringLiteral("The table %1 of the Jet database cannot be read").arg(name));
    return table;
}

MdbColumn *columnAt(MdbTableDef *table, unsigned int index)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(table->columns, index));
}

// Which columns of the row just fetched are NULL: mdbtools hands a NULL and an empty text
// alike to bound buffers, so the row's null mask is read again.
std::vector<bool> nullColumns(MdbTableDef *table, std::vector<MdbField> &fields)
{
    std::vector<bool> nulls(table->num_cols, false);
    MdbHandle *mdb = table->entry->mdb;
    int start = 0;
    size_t size = 0;
    if (table->cur_row == 0 || mdb_find_row(mdb, int(table->cur_row - 1), &start, &size) != 0)
        return nulls;
    const int count = mdb_crack_row(table, start & rowOffsetMask, size, fields.data());
    for (int i = 0; i < count; ++i) {
        const int column = fields[size_t(i)].colnum;
        // A yes/no column keeps its value in the null mask and is never NULL.
        if (column >= 0 && unsigned(column) < table->num_cols
            && columnAt(table, unsigned(column))->col_type != MDB_BOOL)
            nulls[size_t(column)] = fields[size_t(i)].is_null;
    }
    return nulls;
}

JetDatabase::Storage columnStorage(const MdbColumn *column)
{
    // mdbtools reads a decimal column's precision into col_scale and its scale into col_prec,
    // and prints its values taking them so.
    return JetDatabase::storageOf(column->col_type, column->col_prec, column->col_scale);
}

QVariant valueOf(MdbHandle *mdb, MdbTableDef *table, MdbColumn *column, const char *bound, int length)
{
    switch (columnStorage(column)) {
    case JetDatabase::Storage::Integer:
        return QByteArray(bound, length).toLongLong();
    case JetDatabase::Storage::Real:
        // Read from the page itself: mdbtools prints doubles with too few digits to come back.
        if (column->col_type == MDB_FLOAT)
            return double(mdb_get_single(mdb->pg_buf, column->cur_value_start));
        return mdb_get_double(mdb->pg_buf, column->cur_value_start);
    case JetDatabase::Storage::Blob:
        if (column->col_type == MDB_OLE) {
            size_t size = 0;
            void *data = mdb_ole_read_full(mdb, column, &size);
            QByteArray bytes(static_cast<const char *>(data), qsizetype(size));
            std::free(data);
            return bytes;
        }
        return QByteArray(reinterpret_cast<const char *>(mdb->pg_buf) + column->cur_value_start, column->cur_value_len);
    case JetDatabase::Storage::Text:
    case JetDatabase::Storage::Date:
        if (size_t(length) + 1 >= bindSize)
            throw LibraryError(QStringLiteral("A value of %1.%2 is longer than %3 bytes, which cannot be read whole")
                                   .arg(QString::fromUtf8(table->name), QString::fromUtf8(column->name))
                                   .arg(bindSize - 1));
        return QString::fromUtf8(bound, length);
    }
    return {};
}

} // namespace

JetDatabase::JetDatabase(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

JetDatabase::~JetDatabase() = default;

std::unique_ptr<JetDatabase> JetDatabase::open(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw LibraryError(QStringLiteral("Could not find file '%1'.").arg(path));
    // Read when the file is opened: the choice holds for every text of this file.
    if (!qEnvironmentVariableIsSet("MDB_JET3_CHARSET"))
        qputenv("MDB_JET3_CHARSET", persianJet3Charset);
    auto handle = std::make_unique<Handle>();
    // Without MDB_WRITABLE mdbtools opens the file for reading only.
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb)
        throw LibraryError(QStringLiteral("'%1' cannot be read as a Jet (Access) database").arg(path));
    mdb_set_bind_size(handle->mdb, bindSize);
    mdb_set_date_fmt(handle->mdb, dateFormat);
    mdb_set_shortdate_fmt(handle->mdb, dateFormat);
    mdb_set_boolean_fmt_numbers(handle->mdb);
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE))
        throw LibraryError(QStringLiteral("The catalogue of '%1' cannot be read").arg(path));
    return std::unique_ptr<JetDatabase>(new JetDatabase(std::move(handle)));
}

QStringList JetDatabase::tableNames() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

JetDatabase::Table JetDatabase::table(const QString &name) const
{
    const TableDef definition = readTable(m_handle->mdb, name);
    Table table;
    table.name = name;
    table.rowCount = definition->num_rows;
    for (unsigned int i = 0; i < definition->num_cols; ++i) {
        const MdbColumn *column = columnAt(definition.get(), i);
        table.columns.append({QString::fromUtf8(column->name), column->col_type, columnStorage(column)});
    }
    return table;
}

void JetDatabase::readRows(const QString &name, const std::function<bool(const QVariantList &)> &row) const
{
    MdbHandle *mdb = m_handle->mdb;
    const TableDef table = readTable(mdb, name);
    const unsigned int columns = table->num_cols;
    // Left uninitialised: the system gives a buffer's pages only when mdbtools writes them.
    std::vector<std::unique_ptr<char[]>> buffers(columns);
    std::vector<int> lengths(columns, 0);
    for (unsigned int i = 0; i < columns; ++i) {
        buffers[i].reset(new char[bindSize]);
        mdb_bind_column(table.get(), int(i + 1), buffers[i].get(), &lengths[i]);
    }
    std::vector<MdbField> fields(columns);
    mdb_rewind_table(table.get());
    QVariantList values;
    while (mdb_fetch_row(table.get())) {
        const std::vector<bool> nulls = nullColumns(table.get(), fields);
        values.clear();
        for (unsigned int i = 0; i < columns; ++i) {
            if (nulls[i])
                values.append(QVariant());
            else
                values.append(valueOf(mdb, table.get(), columnAt(table.get(), i), buffers[i].get(), lengths[i]));
        }
        if (!row(values))
            return;
    }
}

QString JetDatabase::declaredType(Storage storage)
{
    switch (storage) {
    case Storage::Integer:
        return QStringLiteral("INTEGER");
    case Storage::Real:
        return QStringLiteral("REAL");
    case Storage::Date:
        return QStringLiteral("DATETIME");
    case Storage::Blob:
        return QStringLiteral("BLOB");
    case Storage::Text:
        break;
    }
    return QStringLiteral("TEXT");
}

JetDatabase::Storage JetDatabase::storageOf(int jetType, int scale, int precision)
{
    // Eighteen decimal digits always fit a 64-bit integer.
    constexpr int digitsOfInteger = 18;
    switch (jetType) {
    case MDB_NUMERIC:
        return scale == 0 && precision <= digitsOfInteger ? Storage::Integer : Storage::Text;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return Storage::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return Storage::Real;
    case MDB_DATETIME:
        return Storage::Date;
    case MDB_BINARY:
    case MDB_OLE:
        return Storage::Blob;
    default:
        return Storage::Text;
    }
}
