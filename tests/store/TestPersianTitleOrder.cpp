#include <memory>
#include <optional>
#include <random>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/BookQueries.h"
#include "store/Library.h"
#include "store/PersianCollation.h"
#include "store/SqliteStatement.h"
#include "store/SubjectQueries.h"

using namespace Qt::StringLiterals;

namespace {

// Titles as libraries hold them: Persian words and their Arabic letter forms, three kinds of
// digits, Latin words in both cases, ZWNJ and ZWJ, diacritics, tatweel, punctuation and
// blanks, presentation forms and characters beyond U+FFFF; some titles empty, some repeated
// exactly and some equal to an earlier one for the collator alone (a ZWNJ more).
class MixedTitles
{
public:
    explicit MixedTitles(unsigned seed)
        : m_random(seed)
    {
    }

    QString next()
    {
        const int kind = pick(100);
        QString title;
        if (kind < 2)
            title = u""_s;
        else if (kind < 10 && !m_made.isEmpty())
            title = m_made[pick(int(m_made.size()))];
        else if (kind < 15 && !m_made.isEmpty())
            title = withZwnj(m_made[pick(int(m_made.size()))]);
        else
            title = words();
        m_made.append(title);
        return title;
    }

private:
    int pick(int bound) { return int(m_random() % unsigned(bound)); }

    QString word()
    {
        static const QStringList persian{u"کتاب"_s,  u"گلستان"_s, u"بوستان"_s, u"دیوان"_s, u"حافظ"_s,  u"شاهنامه"_s,
                                         u"تاریخ"_s, u"ایران"_s,  u"چراغ"_s,   u"ژاله"_s,  u"پرواز"_s, u"آب"_s,
                                         u"آینه"_s,  u"اسب"_s,    u"مثنوی"_s,  u"یاس"_s,   u"هوا"_s,   u"وطن"_s};
        static const QStringList arabic{u"كتاب"_s,  u"يزد"_s,   u"علي"_s,  u"تقوى"_s, u"مكه"_s,
                                        u"رسالة"_s, u"إحياء"_s, u"أصول"_s, u"مؤمن"_s, u"ﻻ"_s};
        static const QStringList other{u"12"_s,         u"۱۲"_s,     u"١٢"_s,       u"3"_s,     u"۰"_s,
                                       u"1400"_s,       u"Qt"_s,     u"apple"_s,    u"Apple"_s, u"ZEBRA"_s,
                                       u"zebra"_s,      u"(کتاب)"_s, u"«گلستان»"_s, u"-"_s,     u"\U0001D49C"_s,
                                       u"\U0001F4DA"_s, u"ﷲ"_s,      u"\uFFFD"_s};
        const int from = pick(10);
        const QStringList &pool = from < 6 ? persian : from < 8 ? arabic : other;
        QString chosen = pool[pick(int(pool.size()))];
        const int decoration = pick(20);
        if (decoration == 0)
            chosen.insert(1, QChar(0x064E + pick(5))); // fatha, damma, kasra, shadda, sukun
        else if (decoration == 1)
            chosen.insert(1, QChar(0x0640)); // tatweel
        else if (decoration == 2)
            chosen.insert(1, QChar(0x200D)); // ZWJ
        return chosen;
    }

    QString words()
    {
        QString title = pick(20) == 0 ? u" "_s : QString();
        const int count = 1 + pick(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                title += pick(10) == 0 ? QChar(0x200C) : QChar(u' ');
            title += word();
        }
        return title;
    }

    QString withZwnj(QString title)
    {
        title.insert(title.isEmpty() ? 0 : pick(int(title.size())), QChar(0x200C));
        return title;
    }

    std::mt19937 m_random;
    QStringList m_made;
};

QStringList rowsAsText(const QList<ListRow> &rows)
{
    QStringList text;
    text.reserve(rows.size());
    for (const ListRow &row : rows)
        text.append(row.id + u'\t' + row.title);
    return text;
}

QStringList rowsAsText(const QList<SubjectRecord> &rows)
{
    QStringList text;
    text.reserve(rows.size());
    for (const SubjectRecord &row : rows)
        text.append(QString::number(row.id) + u'\t' + QString::number(row.parentId) + u'\t' + row.title);
    return text;
}

// A title of another storage class than text, as a library made by another program may hold
// in a column declared without a type.
QVariant strangeTitle(int kind)
{
    switch (kind % 8) {
    case 0:
        return QVariant(QMetaType::fromType<QString>()); // NULL
    case 1:
        return QVariant(qlonglong(kind % 5 - 2));
    case 2:
        return QVariant(double(kind % 7) / 2.0 - 1.0); // reals equal to integers among them
    case 3:
        return QVariant(QByteArray("\x01\xff", 2) + QByteArray::number(kind % 3));
    case 4:
        return QVariant(qlonglong(9007199254740993LL)); // not a double: compared exactly
    case 5:
        return QVariant(9007199254740992.0);
    case 6:
        return QVariant(QByteArray());
    default:
        return QVariant(u"۱۲"_s);
    }
}

} // namespace

// The fast reads by title (sort keys compared as bytes) against the engine's own sort with the
// collator, "order by title collate PERSIAN", on the same rows.
class TestPersianTitleOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysCompareAsTheCollator_data();
    void keysCompareAsTheCollator();
    void booksInTheEngineOrder_data();
    void booksInTheEngineOrder();
    void subjectsInTheEngineOrder_data();
    void subjectsInTheEngineOrder();

private:
    QList<ListRow> booksByEngine() const;
    QList<SubjectRecord> subjectsByEngine() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;
};

void TestPersianTitleOrder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The orders the reads keep go to a cache of the test's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath(u"cache"_s)));
    m_library = Library::create(m_dir->filePath(u"info.dat"_s));
}

void TestPersianTitleOrder::cleanup()
{
    m_library.reset();
    m_dir.reset();
}

QList<ListRow> TestPersianTitleOrder::booksByEngine() const
{
    QSqlQuery query = m_library->query(u"select id, title from book_info order by title collate PERSIAN"_s);
    QList<ListRow> rows;
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0).toString()});
    return rows;
}

QList<SubjectRecord> TestPersianTitleOrder::subjectsByEngine() const
{
    QSqlQuery query = m_library->query(u"select id, parent_id, title from Tree order by title collate PERSIAN"_s);
    QList<SubjectRecord> rows;
    const auto valueAt = [&query](int column) { return query.isNull(column) ? QVariant() : query.value(column); };
    while (query.next()) {
        if (const std::optional<SubjectRecord> record = SubjectQueries::recordFrom(valueAt(0), valueAt(1), valueAt(2)))
            rows.append(*record);
    }
    return rows;
}

void TestPersianTitleOrder::keysCompareAsTheCollator_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("letter order") << u"گل"_s << u"کتاب"_s;
    QTest::newRow("identical") << u"کتاب"_s << u"کتاب"_s;
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("empty and a letter") << QString() << u"ا"_s;
    QTest::newRow("a title and its beginning") << u"کتاب"_s << u"کتابخانه"_s;
    QTest::newRow("equal but for ZWNJ") << u"کتابها"_s << u"کتاب\u200Cها"_s;
    QTest::newRow("equal but for ZWNJ, longer first") << u"می\u200Cروم"_s << u"میروم"_s;
    QTest::newRow("arabic yeh") << u"علی"_s << u"علي"_s;
    QTest::newRow("case") << u"apple"_s << u"Apple"_s;
    QTest::newRow("digits of three kinds") << u"۱۲"_s << u"١٢"_s;
    // Ties by code point: a character beyond U+FFFF after U+FFFD, as the engine's UTF-8 bytes say.
    QTest::newRow("beyond U+FFFF and U+FFFD") << u"\U0001F4DA"_s << u"\uFFFD"_s;
    QTest::newRow("presentation form") << u"ﻻ"_s << u"لا"_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xE000));
    QTest::newRow("lone surrogates both") << QString(QChar(0xDC00)) << QString(QChar(0xD800));
}

// The sign of comparing two keys as bytes is the sign comparePersian gives, both ways round.
void TestPersianTitleOrder::keysCompareAsTheCollator()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    const auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    const QByteArray a = persianSortKey(first);
    const QByteArray b = persianSortKey(second);
    QCOMPARE(sign(a.compare(b)), comparePersian(first, second));
    QCOMPARE(sign(b.compare(a)), comparePersian(second, first));
    QCOMPARE(a == b, first == second);
}

void TestPersianTitleOrder::booksInTheEngineOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("typeless");
    QTest::addColumn<bool>("strangeIds");

    QTest::newRow("100,000 mixed titles") << 100000 << false << false;
    QTest::newRow("no books") << 0 << false << false;
    QTest::newRow("NULL, numbers and blobs among titles, in a typeless table") << 3000 << true << false;
    QTest::newRow("ids stored as text, reals and NULL") << 3000 << true << true;
}

// Titles, ids and the order of equal titles: the whole list as the engine's sort gives it.
void TestPersianTitleOrder::booksInTheEngineOrder()
{
    QFETCH(int, count);
    QFETCH(bool, typeless);
    QFETCH(bool, strangeIds);

    if (typeless) {
        m_library->exec(u"drop table book_info"_s);
        m_library->exec(strangeIds ? u"create table book_info (id, title)"_s
                                   : u"create table book_info (id integer primary key, title)"_s);
    }
    MixedTitles titles(17);
    std::mt19937 ids(5);
    m_library->transaction();
    {
        SqliteStatement insert(m_library->handle(), u"insert into book_info (id, title) values (?, ?)"_s);
        for (int row = 0; row < count; ++row) {
            // Ids out of title and of insertion order.
            const qint64 id = qint64(ids() % 1000000000u) * 1000 + row;
            if (strangeIds) {
                const QVariant storedIds[] = {QVariant(u"00%1"_s.arg(id)), QVariant(double(row) + 0.5),
                                              QVariant(QMetaType::fromType<QString>()), QVariant(qlonglong(id))};
                m_library->exec(u"insert into book_info (id, title) values (?, ?)"_s,
                                {storedIds[row % 4], row % 5 == 0 ? strangeTitle(row) : QVariant(titles.next())});
            } else if (typeless && row % 3 == 0)
                m_library->exec(u"insert into book_info (id, title) values (?, ?)"_s, {id, strangeTitle(row)});
            else
                insert.bind(1, id).bindText(2, titles.next()).run();
        }
    }
    m_library->commit();

    const QList<ListRow> fast = BookQueries::alphabetical(*m_library).toList();
    QCOMPARE(fast.size(), qsizetype(count));
    QCOMPARE(rowsAsText(fast), rowsAsText(booksByEngine()));
    // The order kept from that read, then a title moved to the head of the list.
    QCOMPARE(rowsAsText(BookQueries::alphabetical(*m_library).toList()), rowsAsText(booksByEngine()));
    if (count > 0) {
        m_library->exec(u"update book_info set title = '!' where rowid = (select max(rowid) from book_info)"_s);
        QCOMPARE(rowsAsText(BookQueries::alphabetical(*m_library).toList()), rowsAsText(booksByEngine()));
    }
}

void TestPersianTitleOrder::subjectsInTheEngineOrder_data()
{
    QTest::addColumn<bool>("typeless");

    QTest::newRow("mixed titles") << false;
    QTest::newRow("NULL, numbers and blobs among titles, in a typeless table") << true;
}

// The subject table by title, rows that name no subject left out, as the browsers' lists read it.
void TestPersianTitleOrder::subjectsInTheEngineOrder()
{
    QFETCH(bool, typeless);

    if (typeless) {
        m_library->exec(u"drop table Tree"_s);
        m_library->exec(u"create table Tree (id, parent_id, title)"_s);
    }
    MixedTitles titles(29);
    m_library->transaction();
    for (int row = 0; row < 3000; ++row) {
        const QVariant title = typeless && row % 4 == 0 ? strangeTitle(row) : QVariant(titles.next());
        // A few rows name no subject: they are left out of both reads.
        const QVariant id = typeless && row % 97 == 0 ? QVariant(u"x"_s) : QVariant(qlonglong(3000 - row));
        m_library->exec(u"insert into Tree (id, parent_id, title) values (?, ?, ?)"_s, {id, row / 10, title});
    }
    m_library->commit();

    const QList<SubjectRecord> fast = SubjectQueries::all(*m_library, MediaKind::Books);
    QVERIFY(fast.size() > 2900);
    QCOMPARE(rowsAsText(fast), rowsAsText(subjectsByEngine()));
    QCOMPARE(rowsAsText(SubjectQueries::all(*m_library, MediaKind::Books)), rowsAsText(subjectsByEngine()));
    m_library->exec(u"update Tree set title = '!' where rowid = (select max(rowid) from Tree)"_s);
    QCOMPARE(rowsAsText(SubjectQueries::all(*m_library, MediaKind::Books)), rowsAsText(subjectsByEngine()));
}

QTEST_GUILESS_MAIN(TestPersianTitleOrder)
#include "TestPersianTitleOrder.moc"
