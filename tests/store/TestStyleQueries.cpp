/*
 * Tests the style statements against a tiny library seeded with two styles, ids 3 and 7, the
 * second with a null format. Each test function and data row gets a fresh temporary directory and
 * library from init, and cleanup releases them again. Reads go either through StyleQueries::style
 * or through stylesIn, which sorts by id so that list comparisons do not depend on the order all()
 * returns. The canWrite rows open a second handle, read-only or holding a lock, on the library's
 * file and check what canWrite reports.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/StyleQueries.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

// Sorting by id gives a fixed order, so a whole list can be compared against an expected one.
QList<StyleRecord> stylesIn(const Library &library)
{
    QList<StyleRecord> rows = StyleQueries::all(library);
    std::sort(rows.begin(), rows.end(), [](const StyleRecord &a, const StyleRecord &b) { return a.id < b.id; });
    return rows;
}

} // namespace

// Found by QList's comparison, which looks beside the record's type.
static bool operator==(const StyleRecord &a, const StyleRecord &b)
{
    return a.id == b.id && a.title == b.title && a.format == b.format;
}

// The style sheet editor's statements on a tiny library.
class TestStyleQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addedStyleReadsBackIntact_data();
    void addedStyleReadsBackIntact();
    void styleOfAMissingIdIsNone();
    void updateRewritesOnlyItsRow();
    void updateOfAMissingIdChangesNothing();
    void canWrite_data();
    void canWrite();

private:
    // Held by pointer so that init can build a fresh directory and library for every test function
    // and data row.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyLibrary> m_tiny;
};

void TestStyleQueries::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_tiny = std::make_unique<TinyLibrary>(m_dir->path());
    // Id 7 is stored with a null format, which styleOfAMissingIdIsNone expects to read back as a
    // null string.
    m_tiny->style(3, u"ساده"_s, u"color:red"_s).style(7, u"بی‌قالب"_s, QVariant());
}

void TestStyleQueries::cleanup()
{
    // The library is released before the directory, so its file is closed before the directory is
    // removed.
    m_tiny.reset();
    m_dir.reset();
}

void TestStyleQueries::addedStyleReadsBackIntact_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");

    QTest::newRow("persian") << u"تیتر درشت"_s << u"Font-family : Tahoma;\nFont-size : 12px;"_s;
    QTest::newRow("single quotes") << u"it's 'bold'"_s << u"Font-family : 'B Nazanin';\ncolor : #000000;"_s;
    // Quotes and statement text in the title and format must come back unchanged and leave the
    // styles table standing with its three rows.
    QTest::newRow("statement text") << u"x'); drop table styles; --"_s << u"'; delete from styles; '"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestStyleQueries::addedStyleReadsBackIntact()
{
    QFETCH(QString, title);
    QFETCH(QString, format);

    const qint64 id = StyleQueries::add(m_tiny->db(), title, format);

    // The library numbers on from the highest id.
    QCOMPARE(id, 8);
    const std::optional<StyleRecord> style = StyleQueries::style(m_tiny->db(), id);
    QVERIFY(style);
    QCOMPARE(style->title, title);
    QCOMPARE(style->format, format);
    // Two seeded styles plus the new one give 3.
    QCOMPARE(stylesIn(m_tiny->db()).size(), 3);
}

void TestStyleQueries::styleOfAMissingIdIsNone()
{
    // Id 5 lies between the seeded 3 and 7, so a gap in the numbering yields no record.
    QVERIFY(!StyleQueries::style(m_tiny->db(), 5));
    const std::optional<StyleRecord> unformatted = StyleQueries::style(m_tiny->db(), 7);
    QVERIFY(unformatted);
    QCOMPARE(unformatted->title, u"بی‌قالب"_s);
    QCOMPARE(unformatted->format, QString());
}

void TestStyleQueries::updateRewritesOnlyItsRow()
{
    // The returned 1 is the number of rows changed, and the expected list checks that row 3 keeps
    // its old values.
    QCOMPARE(StyleQueries::update(m_tiny->db(), 7, u"it's"_s, u"color : #'0';"_s), 1);

    const QList<StyleRecord> expected{{3, u"ساده"_s, u"color:red"_s}, {7, u"it's"_s, u"color : #'0';"_s}};
    QCOMPARE(stylesIn(m_tiny->db()), expected);
}

void TestStyleQueries::updateOfAMissingIdChangesNothing()
{
    const QList<StyleRecord> before = stylesIn(m_tiny->db());
    // An unknown id changes 0 rows and leaves the list equal to the earlier snapshot.
    QCOMPARE(StyleQueries::update(m_tiny->db(), 99, u"x"_s, u"y"_s), 0);
    QCOMPARE(stylesIn(m_tiny->db()), before);
}

void TestStyleQueries::canWrite_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("writable");

    QTest::newRow("writable") << u"writable"_s << true;
    QTest::newRow("opened read-only") << u"read-only"_s << false;
    QTest::newRow("held by another program") << u"locked"_s << false;
}

void TestStyleQueries::canWrite()
{
    QFETCH(QString, library);
    QFETCH(bool, writable);

    // This is the file the tiny library created, so every handle here sees one database.
    const QString path = m_dir->filePath(u"info.dat"_s);
    std::unique_ptr<Library> other;
    std::unique_ptr<Library> probed;
    if (library == u"read-only") {
        probed = Library::open(path, Library::OpenMode::ReadOnly);
    } else {
        probed = Library::open(path);
        if (library == u"locked") {
            other = Library::open(path);
            // An immediate transaction takes the write lock, so the probe from the other handle
            // must report false.
            other->exec(u"begin immediate"_s);
        }
    }

    QCOMPARE(probed->canWrite(), writable);

    // The probe leaves no change of its own open: the holder can still commit, and a
    // writable library takes a write at once.
    if (other)
        other->exec(u"commit"_s);
    // Only the writable row adds through the probed handle, and the count read through the tiny
    // library goes from 2 to 3, which shows that both handles share the file.
    if (writable) {
        StyleQueries::add(*probed, u"t"_s, u"f"_s);
        QCOMPARE(stylesIn(m_tiny->db()).size(), 3);
    }
}

QTEST_GUILESS_MAIN(TestStyleQueries)
#include "TestStyleQueries.moc"
