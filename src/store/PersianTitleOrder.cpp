#include "store/PersianTitleOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QVariant>

#include "store/PersianCollation.h"

namespace {

constexpr qsizetype kHeadBytes = 8;

// MurmurHash64A's steps, fed a word at a time: quick, and its words are spread well enough
// for a digest that only has to tell lists apart, not stand against a forger (a list whose
// digest is forged costs its own order, nothing more).
class Digest
{
public:
    void add(quint64 word)
    {
        word *= kMultiplier;
        word ^= word >> 47;
        word *= kMultiplier;
        m_state = (m_state ^ word) * kMultiplier;
    }
    // The length first, so that no sequence of pieces reads as another.
    void add(const void *bytes, std::size_t length)
    {
        add(quint64(length));
        const auto *from = static_cast<const char *>(bytes);
        for (; length >= 8; length -= 8, from += 8) {
            quint64 word;
            std::memcpy(&word, from, 8);
            add(word);
        }
        if (length > 0) {
            quint64 word = 0;
            std::memcpy(&word, from, length);
            add(word);
        }
    }
    quint64 value() const
    {
        quint64 result = m_state;
        result ^= result >> 47;
        result *= kMultiplier;
        result ^= result >> 47;
        return result;
    }

private:
    static constexpr quint64 kMultiplier = 0xc6a4a7935bd1e995ULL;
    quint64 m_state = 0x8445d61a4e774912ULL;
};

// The engine compares an integer with a real by value, exactly; a double holds every integer
// up to 2^53, and beyond that the integer against the real's whole part decides.
int compareIntegerWithReal(qint64 integer, double real)
{
    if (std::isnan(real))
        return 1;
    if (real >= 9223372036854775808.0)
        return -1;
    if (real < -9223372036854775808.0)
        return 1;
    const auto whole = qint64(std::floor(real));
    if (integer != whole)
        return integer < whole ? -1 : 1;
    return real > double(whole) ? -1 : 0;
}

} // namespace

void PersianTitleOrder::reserve(qsizetype rows)
{
    m_rows.reserve(std::size_t(rows));
}

void PersianTitleOrder::append(const QVariant &title)
{
    if (title.isNull())
        return appendNull();
    switch (title.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return appendInteger(title.toLongLong());
    case QMetaType::Double:
        return appendReal(title.toDouble());
    case QMetaType::QByteArray:
        return appendBlob(title.toByteArray());
    default:
        return appendText();
    }
}

void PersianTitleOrder::appendRow(const Row &row)
{
    m_rows.push_back(row);
    m_rows.back().position = quint32(m_rows.size() - 1);
}

void PersianTitleOrder::appendNull()
{
    Row row{};
    row.storage = StorageClass::Null;
    appendRow(row);
}

void PersianTitleOrder::appendInteger(qint64 value)
{
    Row row{};
    row.storage = StorageClass::Number;
    row.integral = true;
    row.integer = value;
    appendRow(row);
}

void PersianTitleOrder::appendReal(double value)
{
    Row row{};
    row.storage = StorageClass::Number;
    row.real = value;
    appendRow(row);
}

void PersianTitleOrder::appendText()
{
    Row row{};
    row.storage = StorageClass::Text;
    appendRow(row);
}

// A blob's key is its bytes, kept now: nothing gives them back later.
void PersianTitleOrder::appendBlob(QByteArrayView bytes)
{
    const qsizetype start = m_keys.size();
    m_keys.append(bytes);
    Row row{};
    row.storage = StorageClass::Blob;
    setKey(row, start);
    appendRow(row);
}

void PersianTitleOrder::makeTextKeys(const TextAt &textAt)
{
    m_keys.reserve(m_keys.size() + size() * 48);
    for (Row &row : m_rows) {
        if (row.storage == StorageClass::Text) {
            const qsizetype start = m_keys.size();
            appendPersianCollationKey(textAt(row.position), m_keys);
            setKey(row, start);
        }
    }
}

// The head is the key's first bytes, big-endian and padded with zeros; with the lengths
// compared last, head and tail compare as the whole key's bytes would. The key is the last
// one in m_keys.
void PersianTitleOrder::setKey(Row &row, qsizetype keyStart) const
{
    row.keyLength = qint32(m_keys.size() - keyStart);
    const qsizetype headLength = std::min<qsizetype>(row.keyLength, kHeadBytes);
    const auto *key = reinterpret_cast<const quint8 *>(m_keys.constData() + keyStart);
    for (qsizetype i = 0; i < kHeadBytes; ++i)
        row.head = (row.head << 8) | (i < headLength ? key[i] : 0);
    row.tailStart = quint32(keyStart + headLength);
    row.tailLength = qint32(row.keyLength - headLength);
}

bool PersianTitleOrder::before(const Row &a, const Row &b, const TextAt &textAt) const
{
    if (a.storage != b.storage)
        return a.storage < b.storage;
    if (a.storage == StorageClass::Number) {
        int result = 0;
        if (a.integral && b.integral)
            result = a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        else if (!a.integral && !b.integral)
            result = a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
        else
            result =
                a.integral ? compareIntegerWithReal(a.integer, b.real) : -compareIntegerWithReal(b.integer, a.real);
        return result != 0 ? result < 0 : a.position < b.position;
    }
    if (a.head != b.head)
        return a.head < b.head;
    if (a.tailLength > 0 && b.tailLength > 0) {
        const int tail = std::memcmp(m_keys.constData() + a.tailStart, m_keys.constData() + b.tailStart,
                                     std::size_t(std::min(a.tailLength, b.tailLength)));
        if (tail != 0)
            return tail < 0;
    }
    if (a.keyLength != b.keyLength)
        return a.keyLength < b.keyLength;
    if (a.storage == StorageClass::Text) {
        if (const int byCodePoint = compareCodePoints(textAt(a.position), textAt(b.position)); byCodePoint != 0)
            return byCodePoint < 0;
    }
    return a.position < b.position;
}

QList<qsizetype> PersianTitleOrder::order(const TextAt &textAt)
{
    makeTextKeys(textAt);
    // The position breaks every tie, so the plain sort keeps equal titles as they came.
    std::sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) { return before(a, b, textAt); });
    QList<qsizetype> positions;
    positions.reserve(size());
    for (const Row &row : m_rows)
        positions.append(row.position);
    return positions;
}

quint64 PersianTitleOrder::fingerprint(const TextAt &textAt) const
{
    Digest digest;
    for (const Row &row : m_rows) {
        digest.add(quint64(row.storage) << 8 | quint64(row.integral));
        switch (row.storage) {
        case StorageClass::Null:
            break;
        case StorageClass::Number:
            digest.add(row.head);
            break;
        case StorageClass::Text: {
            const QStringView text = textAt(row.position);
            digest.add(text.data(), std::size_t(text.size()) * sizeof(QChar));
            break;
        }
        case StorageClass::Blob:
            digest.add(m_keys.constData() + row.tailStart - std::min<qsizetype>(row.keyLength, kHeadBytes),
                       std::size_t(row.keyLength));
            break;
        }
    }
    return digest.value();
}
