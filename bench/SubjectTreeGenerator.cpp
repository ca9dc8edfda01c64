/*
 * Generates a reproducible subject tree and book titles from one seeded mt19937. generate()
 * shuffles the ids, lays subjects out in the five level sizes, gives each subject a random parent
 * from the level above, and makes titles with TitleMaker, which draws from the same generator.
 * Because every draw comes from that one stream, changing the order or number of draws changes the
 * whole table for the same seed. Orphans get parents past every real id, and the rows are shuffled
 * again so insertion order follows neither id nor level.
 */
#include "SubjectTreeGenerator.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include <QHash>
#include <QStringList>
#include <QVariant>

#include "store/Library.h"
#include "store/MediaKind.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList &syllables()
{
    static const QStringList list{
        u"کتا"_s, u"ب"_s,   u"دا"_s,   u"نش"_s,  u"گا"_s,  u"ه"_s,  u"پژو"_s, u"هش"_s, u"چش"_s, u"مه"_s, u"ژر"_s,
        u"ف"_s,   u"سی"_s,  u"نما"_s,  u"شعر"_s, u"ادب"_s, u"تا"_s, u"ریخ"_s, u"جغ"_s, u"را"_s, u"فی"_s, u"آب"_s,
        u"آس"_s,  u"مان"_s, u"زمین"_s, u"علي"_s, u"كو"_s,  u"ی"_s,  u"ۀ"_s,   u"ثا"_s, u"بت"_s, u"خط"_s,
    };
    return list;
}

class TitleMaker
{
public:
    explicit TitleMaker(std::mt19937 &random)
        : m_random(random)
    {
    }

    QString title()
    {
        // pick(0, 99) is inclusive at both ends, so chance(3) is true for 3 of its 100 values;
        // about 3 in 100 titles start with two blanks, and about 1 in 10 word joins is U+200C
        // instead of a space.
        QString text = chance(3) ? QStringLiteral("  ") : QString();
        const int words = pick(1, 3);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += chance(10) ? QChar(0x200C) : QChar(u' ');
            text += word();
        }
        return text;
    }

    bool chance(int percent) { return pick(0, 99) < percent; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    QString word()
    {
        // About 2% of words are "Qt" and a digit 1 to 9, about 2% of the rest a number from 1300
        // to 1403, and the others one to three random syllables.
        if (chance(2))
            return QStringLiteral("Qt%1").arg(pick(1, 9));
        if (chance(2))
            return QString::number(pick(1300, 1403));
        QString text;
        for (int s = pick(1, 3); s > 0; --s)
            text += syllables().at(pick(0, int(syllables().size()) - 1));
        return text;
    }

    std::mt19937 &m_random;
};

// Subjects per level: a few top-level subjects widening to many leaves.
std::array<int, 5> levelSizes(int count)
{
    // For count 20000 this gives 40, 360, 1600 and 5000, and the last level takes the remaining
    // 13000. The max() calls keep each of the first four levels non-empty, so the next level
    // always has a parent to pick.
    std::array<int, 5> sizes{std::max(3, count / 500), std::max(1, count * 18 / 1000), std::max(1, count * 8 / 100),
                             std::max(1, count / 4), 0};
    sizes[4] = std::max(0, count - sizes[0] - sizes[1] - sizes[2] - sizes[3]);
    return sizes;
}

struct Generated
{
    qint64 id;
    qint64 parentId;
    QString title;
};

std::vector<Generated> generate(int count, int orphans, std::mt19937 &random)
{
    // Ids run from 1 to count + orphans, so none is 0, the top level's parent; each row takes the
    // next shuffled id by its own index, which keeps ids unique.
    std::vector<qint64> ids(std::size_t(count + orphans));
    std::iota(ids.begin(), ids.end(), 1);
    std::shuffle(ids.begin(), ids.end(), random);

    TitleMaker titles(random);
    QHash<qint64, QString> lastTitleUnder;
    std::vector<Generated> rows;
    std::vector<qint64> parents{0};
    for (int size : levelSizes(count)) {
        std::vector<qint64> level;
        for (int i = 0; i < size; ++i) {
            // The first level's only possible parent is 0; later levels pick uniformly among the
            // ids of the level just made.
            const qint64 parent = parents[std::size_t(titles.pick(0, int(parents.size()) - 1))];
            const qint64 id = ids[rows.size()];
            // A reference into the hash, keyed by parent, so the assignment below records this
            // title as the latest under the same parent.
            QString &last = lastTitleUnder[parent];
            // Repeated titles among siblings show that both are listed, in the engine's order.
            const QString title = !last.isEmpty() && titles.chance(4) ? last : titles.title();
            last = title;
            rows.push_back({id, parent, title});
            level.push_back(id);
        }
        parents = std::move(level);
    }
    // The largest real id is count + orphans, so parents from missing to missing + 3 match no row.
    const qint64 missing = count + orphans + 1000;
    for (int i = 0; i < orphans; ++i)
        rows.push_back({ids[rows.size()], missing + titles.pick(0, 3), titles.title()});
    std::shuffle(rows.begin(), rows.end(), random);
    return rows;
}

} // namespace

void generateSubjectTable(const Library &library, MediaKind kind, int count, int orphans, unsigned seed)
{
    std::mt19937 random(seed);
    const QString insert =
        QStringLiteral("insert into %1 (id, parent_id, title) values (?, ?, ?)").arg(MediaKinds::subjectTable(kind));
    // All inserts of a table run in one transaction and are committed once at the end.
    library.transaction();
    for (const Generated &row : generate(count, orphans, random))
        library.exec(insert, {row.id, row.parentId, row.title});
    library.commit();
}

void generateBookTable(const Library &library, int count, unsigned seed)
{
    std::mt19937 random(seed);
    TitleMaker titles(random);
    library.transaction();
    for (int id = 1; id <= count; ++id) {
        // Trimmed, so the leading blanks TitleMaker may add never reach book titles.
        library.exec(QStringLiteral("insert into book_info (id, title) values (?, ?)"), {id, titles.title().trimmed()});
    }
    library.commit();
}
