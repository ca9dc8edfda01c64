#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "store/ListOrderCache.h"
#include "store/PersianCollation.h"
#include "store/PersianTitleOrder.h"

using namespace Qt::StringLiterals;

namespace {

// Titles of one to three Persian words, some of them repeated, in no order.
QStringList generatedTitles(int count, unsigned seed)
{
    static const QStringList words{u"کتاب"_s,  u"گلستان"_s, u"بوستان"_s, u"دیوان"_s, u"حافظ"_s,  u"شاهنامه"_s,
                                   u"تاریخ"_s, u"ایران"_s,  u"چراغ"_s,   u"ژاله"_s,  u"پرواز"_s, u"آب"_s,
                                   u"آینه"_s,  u"اسب"_s,    u"مثنوی"_s,  u"علي"_s,   u"Qt"_s,    u"۱۲"_s};
    std::mt19937 random(seed);
    QStringList titles;
    for (int row = 0; row < count; ++row) {
        QString title;
        const int length = 1 + int(random() % 3);
        for (int word = 0; word < length; ++word)
            title += (word ? u" "_s : QString()) + words[int(random() % unsigned(words.size()))];
        titles.append(title);
    }
    return titles;
}

// One list as the queries make it: every title appended as text, read back by position; the
// number of times a title was read back is counted.
struct TitleList
{
    explicit TitleList(QStringList texts)
        : titles(std::move(texts))
    {
        for (qsizetype row = 0; row < titles.size(); ++row)
            order.appendText();
    }

    QList<qsizetype> orderFrom(const ListOrderCache &cache)
    {
        return cache.order(order, [this](qsizetype position) {
            ++readBack;
            return QStringView(titles[position]);
        });
    }

    QStringList titles;
    PersianTitleOrder order;
    qsizetype readBack = 0;
};

// The order worked out with no file at all.
QList<qsizetype> sortedWithoutCache(const QStringList &titles)
{
    TitleList list(titles);
    return list.orderFrom(ListOrderCache(QString()));
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putPosition(QByteArray &bytes, qsizetype place, quint32 position)
{
    std::memcpy(bytes.data() + 32 + 4 * place, &position, 4);
}

} // namespace

// The order of a long list kept in a file: taken again only for the very same titles, and a
// file that is anything but that order costs nothing but the sort.
class TestListOrderCache : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keptOrderIsTakenWithoutKeys();
    void changedListIsSortedAfresh_data();
    void changedListIsSortedAfresh();
    void damagedFileIsPassedOver_data();
    void damagedFileIsPassedOver();
    void linkInItsPlaceIsReplacedNotFollowed();
    void cacheThatCannotBeWrittenIsNoError();
    void shortListKeepsNothing();
    void filesNameTheLibraryAndTheList();

private:
    QString cacheFile() const { return m_dir->filePath(u"lists/books.order"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_titles;
};

void TestListOrderCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_titles = generatedTitles(3000, 11);
}

// The second list of the same titles reads each title once, for its fingerprint: no key is
// made, and the order is the one the sort gives.
void TestListOrderCache::keptOrderIsTakenWithoutKeys()
{
    const ListOrderCache cache(cacheFile());
    TitleList first(m_titles);
    const QList<qsizetype> sorted = first.orderFrom(cache);
    QVERIFY(first.readBack >= 2 * m_titles.size());
    QCOMPARE(QFileInfo(cacheFile()).size(), 32 + 4 * m_titles.size());

    TitleList second(m_titles);
    QCOMPARE(second.orderFrom(cache), sorted);
    QCOMPARE(second.readBack, m_titles.size());
    QCOMPARE(sorted, sortedWithoutCache(m_titles));
}

void TestListOrderCache::changedListIsSortedAfresh_data()
{
    QTest::addColumn<QStringList>("changed");

    QStringList titles = generatedTitles(3000, 11);
    QStringList oneTitle = titles;
    oneTitle[1500] = u"آ"_s + oneTitle[1500];
    QStringList oneMore = titles;
    oneMore.append(u"پایان"_s);
    QStringList oneLess = titles;
    oneLess.removeAt(7);
    QStringList twoSwapped = titles;
    twoSwapped.swapItemsAt(0, 2999);
    QStringList zwnj = titles;
    zwnj[42] = zwnj[42] + u"\u200C"_s;

    QTest::newRow("a title changed") << oneTitle;
    QTest::newRow("a row more") << oneMore;
    QTest::newRow("a row less") << oneLess;
    QTest::newRow("two rows swapped in the scan") << twoSwapped;
    QTest::newRow("a ZWNJ more, equal for the collator") << zwnj;
}

// Never a stale order: a list that differs in anything is sorted, and its order is kept next.
void TestListOrderCache::changedListIsSortedAfresh()
{
    QFETCH(QStringList, changed);

    const ListOrderCache cache(cacheFile());
    TitleList(m_titles).orderFrom(cache);

    TitleList after(changed);
    QCOMPARE(after.orderFrom(cache), sortedWithoutCache(changed));
    QVERIFY(after.readBack >= 2 * changed.size());
    TitleList again(changed);
    QCOMPARE(again.orderFrom(cache), sortedWithoutCache(changed));
    QCOMPARE(again.readBack, changed.size());
}

void TestListOrderCache::damagedFileIsPassedOver_data()
{
    QTest::addColumn<QString>("damage");

    for (const char *damage : {"cut short", "a byte more", "a position out of range", "a position twice",
                               "another collator version", "another magic", "empty", "a folder", "a FIFO"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

// Whatever the file holds, the list is in the right order, and a regular file is written anew.
void TestListOrderCache::damagedFileIsPassedOver()
{
    QFETCH(QString, damage);

    const ListOrderCache cache(cacheFile());
    TitleList(m_titles).orderFrom(cache);
    QByteArray bytes = contents(cacheFile());
    QCOMPARE(bytes.size(), 32 + 4 * m_titles.size());
    if (damage == u"cut short")
        bytes.chop(4);
    else if (damage == u"a byte more")
        bytes.append('\0');
    else if (damage == u"a position out of range")
        putPosition(bytes, 10, quint32(m_titles.size()));
    else if (damage == u"a position twice")
        bytes.replace(32 + 4 * 11, 4, bytes.mid(32 + 4 * 10, 4));
    else if (damage == u"another collator version")
        bytes[8] = char(bytes[8] + 1);
    else if (damage == u"another magic")
        bytes[0] = 'X';
    else if (damage == u"empty")
        bytes.clear();
    QVERIFY(QFile::remove(cacheFile()));
    if (damage == u"a folder")
        QVERIFY(QDir().mkpath(cacheFile()));
    else if (damage == u"a FIFO")
        QCOMPARE(::mkfifo(QFile::encodeName(cacheFile()).constData(), 0600), 0);
    else
        overwrite(cacheFile(), bytes);

    TitleList after(m_titles);
    QCOMPARE(after.orderFrom(cache), sortedWithoutCache(m_titles));
    QVERIFY(after.readBack >= 2 * m_titles.size());
    if (damage != u"a folder") {
        TitleList again(m_titles);
        QCOMPARE(again.orderFrom(cache), sortedWithoutCache(m_titles));
        QCOMPARE(again.readBack, m_titles.size());
    }
}

// A link at the file's place is not read through, and writing puts a file in its place: what
// it pointed at is untouched.
void TestListOrderCache::linkInItsPlaceIsReplacedNotFollowed()
{
    const ListOrderCache cache(cacheFile());
    TitleList(m_titles).orderFrom(cache);
    const QString elsewhere = m_dir->filePath(u"elsewhere.order"_s);
    QVERIFY(QFile::rename(cacheFile(), elsewhere));
    const QByteArray before = contents(elsewhere);
    QVERIFY(QFile::link(elsewhere, cacheFile()));

    TitleList after(m_titles);
    QCOMPARE(after.orderFrom(cache), sortedWithoutCache(m_titles));
    QVERIFY(after.readBack >= 2 * m_titles.size());
    QVERIFY(!QFileInfo(cacheFile()).isSymLink());
    QCOMPARE(contents(elsewhere), before);
}

void TestListOrderCache::cacheThatCannotBeWrittenIsNoError()
{
    overwrite(m_dir->filePath(u"lists"_s), "a file where the folder goes");
    const ListOrderCache cache(cacheFile());
    TitleList list(m_titles);
    QCOMPARE(list.orderFrom(cache), sortedWithoutCache(m_titles));
    QVERIFY(!QFileInfo::exists(cacheFile()));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"lists"_s});
}

void TestListOrderCache::shortListKeepsNothing()
{
    const QStringList titles = generatedTitles(int(ListOrderCache::kShortestKept) - 1, 3);
    TitleList list(titles);
    QCOMPARE(list.orderFrom(ListOrderCache(cacheFile())), sortedWithoutCache(titles));
    QVERIFY(!QFileInfo::exists(cacheFile()));
}

// One file per library and list, the same for every alias of the library; none for a library
// without a file.
void TestListOrderCache::filesNameTheLibraryAndTheList()
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->path()));
    QVERIFY(QDir().mkpath(m_dir->filePath(u"a/b"_s)));
    const QString library = m_dir->filePath(u"a/b/info.dat"_s);
    const QString books = ListOrderCache::fileFor(library, u"books"_s);
    QVERIFY(books.startsWith(m_dir->path() + u"/ganjine/lists/"_s));
    QVERIFY(books.endsWith(u"-books.order"_s));
    QCOMPARE(ListOrderCache::fileFor(m_dir->filePath(u"a/./b/../b/info.dat"_s), u"books"_s), books);
    QVERIFY(ListOrderCache::fileFor(library, u"subjects-Tree"_s) != books);
    QVERIFY(ListOrderCache::fileFor(m_dir->filePath(u"a/info.dat"_s), u"books"_s) != books);
    QVERIFY(ListOrderCache::fileFor(QString(), u"books"_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestListOrderCache)
#include "TestListOrderCache.moc"
