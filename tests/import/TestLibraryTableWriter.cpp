#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "import/LibraryTableWriter.h"
#include "store/Library.h"

using Storage = JetDatabase::Storage;
using Rows = QList<QVariantList>;

namespace {

// The rows are captured by copy, so the source stays usable after the caller's list is gone.
LibraryTableWriter::RowSource rowsOf(const Rows &rows)
{
    return [rows](const std::function<bool(const QVariantList &)> &row) {
        for (const QVariantList &values : rows) {
            // A false return from the consumer ends the walk early, so later rows are never
            // offered.
            if (!row(values))
                return;
        }
    };
}

JetDatabase::Table oldTable(const QString &name, const QList<QPair<QString, Storage>> &columns)
{
    JetDatabase::Table table;
    table.name = name;
    // Columns keep the given order, and the middle field of every column is left at 0.
    for (const auto &[column, storage] : columns)
        table.columns.append({column, 0, storage});
    return table;
}

// Each row's values with their SQLite types, "integer:7", "text:x", "null", in row order.
QStringList stored(const Library &library, const QString &table, const QStringList &columns)
{
    // Each column is selected twice, as its type and then its value. For {id, title} the list
    // becomes "typeof(id), id" and "typeof(title), title", so column i's type is at 2i and its
    // value at 2i+1.
    QStringList selected;
    for (const QString &column : columns)
        selected << QStringLiteral("typeof(%1), %1").arg(column);
    // Table and column names are pasted into the SQL as given, so names with spaces or quotes must
    // arrive already quoted, as in the last test.
    QSqlQuery query = library.query(QStringLiteral("select %1 from %2 order by rowid").arg(selected.join(u','), table));
    QStringList values;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QString type = query.value(2 * i).toString();
            const QVariant value = query.value(2 * i + 1);
            // Blobs are shown as hex, so bytes 0x00 0xff compare as the text "blob:00ff".
            row << (type == u"null"       ? type
                        : type == u"blob" ? type + u':' + QString::fromLatin1(value.toByteArray().toHex())
                                          : type + u':' + value.toString());
        }
        values << row.join(u' ');
    }
    return values;
}

QStringList declaredTypes(const Library &library, const QString &table)
{
    QStringList types;
    // Gives one entry per column in declared order, as "name TYPE" with " key" appended when pk is
    // nonzero; for example "id INTEGER key".
    QSqlQuery query = library.query(QStringLiteral("select name, type, pk from pragma_table_info(?)"), {table});
    while (query.next())
        types << QStringLiteral("%1 %2%3").arg(query.value(0).toString(), query.value(1).toString(),
                                               query.value(2).toInt() ? QStringLiteral(" key") : QString());
    return types;
}

} // namespace

class TestLibraryTableWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aProgramTableKeepsItsSchemaAndGainsTheOldColumns();
    void rowsThatBreakTheSchemaAreKeptWithoutItsConstraints_data();
    void rowsThatBreakTheSchemaAreKeptWithoutItsConstraints();
    void anOtherTableIsMadeFromTheOldColumnsAndTheirTypes();

private:
    ImportedTable write(const JetDatabase::Table &table, const Rows &rows);

    // Both are owned through unique_ptr so cleanup can release them one at a time, in a chosen
    // order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;
    // Counts the writer's progress callbacks; the first test shows one per row.
    int m_rowsDone = 0;
};

void TestLibraryTableWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_library = Library::create(m_dir->filePath(QStringLiteral("info.dat")));
    // Reset here because QTest reuses the same object for every test function.
    m_rowsDone = 0;
}

void TestLibraryTableWriter::cleanup()
{
    // The library goes first, so its database file is closed before the temporary directory
    // removes it.
    m_library.reset();
    m_dir.reset();
}

ImportedTable TestLibraryTableWriter::write(const JetDatabase::Table &table, const Rows &rows)
{
    // The write sits inside a transaction that is committed before the caller reads anything back.
    m_library->transaction();
    LibraryTableWriter writer(*m_library, [this] { ++m_rowsDone; });
    const ImportedTable written = writer.write(table, rowsOf(rows));
    m_library->commit();
    return written;
}

// A name the program knows maps to its own table. Upper-case TREE becomes Tree, and ID, Parent_ID
// and Title land in the schema's lower-case columns, with id as key. Remark is not in that schema,
// so it is appended under its Jet name and type and reported in addedColumns.
void TestLibraryTableWriter::aProgramTableKeepsItsSchemaAndGainsTheOldColumns()
{
    // Jet names the table and its columns in its own case.
    const ImportedTable written = write(oldTable(QStringLiteral("TREE"),
                                                 {{QStringLiteral("ID"), Storage::Integer},
                                                  {QStringLiteral("Parent_ID"), Storage::Integer},
                                                  {QStringLiteral("Title"), Storage::Text},
                                                  {QStringLiteral("Remark"), Storage::Text}}),
                                        {{qint64(1), qint64(0), QStringLiteral("ریشه"), QStringLiteral("x")},
                                         {qint64(2), qint64(1), QStringLiteral("شاخه"), QVariant()}});
    QCOMPARE(written.name, QStringLiteral("Tree"));
    QVERIFY(written.known);
    QVERIFY(!written.constraintsDropped);
    QCOMPARE(written.addedColumns, QStringList{QStringLiteral("Remark")});
    QCOMPARE(written.rows, 2);
    QCOMPARE(m_rowsDone, 2);
    QCOMPARE(declaredTypes(*m_library, QStringLiteral("Tree")),
             (QStringList{QStringLiteral("id INTEGER key"), QStringLiteral("parent_id INTEGER"),
                          QStringLiteral("title TEXT"), QStringLiteral("Remark TEXT")}));
    QCOMPARE(
        stored(*m_library, QStringLiteral("Tree"),
               {QStringLiteral("id"), QStringLiteral("parent_id"), QStringLiteral("title"), QStringLiteral("Remark")}),
        (QStringList{QStringLiteral("integer:1 integer:0 text:ریشه text:x"),
                     QStringLiteral("integer:2 integer:1 text:شاخه null")}));
}

// Each row below breaks book_index's schema in one way: a NULL book_id, two rows with id 4, or an
// id of 2.5. Each must still be stored exactly as given, including the real type of 2.5.
void TestLibraryTableWriter::rowsThatBreakTheSchemaAreKeptWithoutItsConstraints_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("a NULL in a NOT NULL column") << Rows{{qint64(1), QVariant(), QStringLiteral("صفحه")}}
                                                 << QStringList{QStringLiteral("integer:1 null text:صفحه")};
    QTest::newRow("a repeated id") << Rows{{qint64(4), qint64(1), QStringLiteral("a")},
                                           {qint64(4), qint64(2), QStringLiteral("b")}}
                                   << QStringList{QStringLiteral("integer:4 integer:1 text:a"),
                                                  QStringLiteral("integer:4 integer:2 text:b")};
    QTest::newRow("a fractional id") << Rows{{2.5, qint64(1), QStringLiteral("a")}}
                                     << QStringList{QStringLiteral("real:2.5 integer:1 text:a")};
}

void TestLibraryTableWriter::rowsThatBreakTheSchemaAreKeptWithoutItsConstraints()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, kept);
    const ImportedTable written = write(oldTable(QStringLiteral("book_index"),
                                                 {{QStringLiteral("id"), Storage::Integer},
                                                  {QStringLiteral("book_id"), Storage::Integer},
                                                  {QStringLiteral("content"), Storage::Text}}),
                                        rows);
    QVERIFY(written.known);
    // With the constraints dropped, id loses its " key" mark in the checks below, but the schema's
    // own title and priority columns stay, although the Jet table has neither.
    QVERIFY(written.constraintsDropped);
    QCOMPARE(written.rows, rows.size());
    QCOMPARE(stored(*m_library, QStringLiteral("book_index"),
                    {QStringLiteral("id"), QStringLiteral("book_id"), QStringLiteral("content")}),
             kept);
    // The same columns and types, and the schema's index, which the viewer's page reading needs.
    QCOMPARE(declaredTypes(*m_library, QStringLiteral("book_index")),
             (QStringList{QStringLiteral("id INTEGER"), QStringLiteral("book_id INTEGER"), QStringLiteral("title TEXT"),
                          QStringLiteral("content TEXT"), QStringLiteral("priority INTEGER")}));
    QSqlQuery index = m_library->query(
        QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = 'book_index_book'"));
    QVERIFY(index.next());
    QCOMPARE(index.value(0).toInt(), 1);
}

// A table name the program does not know keeps its Jet name, spaces included. Each Jet storage
// kind maps to a declared type, and Date becomes DATETIME. A column name with quotes survives, and
// an all-NULL row is kept as a row.
void TestLibraryTableWriter::anOtherTableIsMadeFromTheOldColumnsAndTheirTypes()
{
    const ImportedTable written = write(oldTable(QStringLiteral("Old Notes"),
                                                 {{QStringLiteral("n"), Storage::Integer},
                                                  {QStringLiteral("weight"), Storage::Real},
                                                  {QStringLiteral("note \"quoted\""), Storage::Text},
                                                  {QStringLiteral("made"), Storage::Date},
                                                  {QStringLiteral("picture"), Storage::Blob}}),
                                        {{qint64(-7), 0.25, QStringLiteral("یادداشت"),
                                          QStringLiteral("1998-03-21 10:00:00"), QByteArray("\x00\xff", 2)},
                                         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    QVERIFY(!written.known);
    QCOMPARE(written.name, QStringLiteral("Old Notes"));
    QCOMPARE(
        declaredTypes(*m_library, QStringLiteral("Old Notes")),
        (QStringList{QStringLiteral("n INTEGER"), QStringLiteral("weight REAL"), QStringLiteral("note \"quoted\" TEXT"),
                     QStringLiteral("made DATETIME"), QStringLiteral("picture BLOB")}));
    // stored pastes names into SQL as given, so here they are written in SQL quoting, with the
    // inner quotes doubled.
    QCOMPARE(stored(*m_library, QStringLiteral("\"Old Notes\""),
                    {QStringLiteral("n"), QStringLiteral("weight"), QStringLiteral("\"note \"\"quoted\"\"\""),
                     QStringLiteral("made"), QStringLiteral("picture")}),
             (QStringList{QStringLiteral("integer:-7 real:0.25 text:یادداشت text:1998-03-21 10:00:00 blob:00ff"),
                          QStringLiteral("null null null null null")}));
}

QTEST_GUILESS_MAIN(TestLibraryTableWriter)
#include "TestLibraryTableWriter.moc"
