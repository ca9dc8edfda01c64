#include "demo/GifWriter.h"

#include <algorithm>
#include <vector>

#include <QImage>
#include <QSet>

namespace {

constexpr int kMinimumCodeSize = 8; // 256 palette entries
constexpr int kClear = 1 << kMinimumCodeSize;
constexpr int kEnd = kClear + 1;
constexpr int kLargestCodeSize = 12;
constexpr int kLargestCode = (1 << kLargestCodeSize) - 1;

// Codes go out least significant bit first, packed into sub-blocks of at most 255 bytes.
class CodeStream
{
public:
    void put(int code, int size)
    {
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray blocks()
    {
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xff));
        QByteArray out;
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            out.append(char(block.size())).append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

// LZW over palette indices. The decoder builds its table one code behind us: it adds the entry
// for a code only when it reads the code after it, and it widens its codes as soon as its next
// free code reaches 1 << size. For us that moment is right after writing a code, before giving
// out the entry it starts, so the width is checked there and only there; the end code then also
// goes out at the width the decoder reads it with.
class LzwEncoder
{
public:
    LzwEncoder() { restart(); }

    void add(int pixel)
    {
        if (m_current < 0) {
            m_current = pixel;
            return;
        }
        quint16 &extended = m_table[size_t(m_current) * 256 + size_t(pixel)];
        if (extended) {
            m_current = extended;
            return;
        }
        writeCode(m_current);
        extended = quint16(m_next);
        if (++m_next > kLargestCode)
            restart(); // the table is full: start again, as the decoder will on the clear code
        m_current = pixel;
    }

    QByteArray finish()
    {
        if (m_current >= 0)
            writeCode(m_current);
        writeCode(kEnd);
        return m_stream.blocks();
    }

private:
    void writeCode(int code)
    {
        m_stream.put(code, m_codeSize);
        if (m_next >= (1 << m_codeSize) && m_codeSize < kLargestCodeSize)
            ++m_codeSize;
    }

    void restart()
    {
        writeCode(kClear);
        std::fill(m_table.begin(), m_table.end(), 0);
        m_codeSize = kMinimumCodeSize + 1;
        m_next = kEnd + 1;
    }

    // m_table[code * 256 + pixel] is the code of that string extended by pixel; 0 for none
    // (no string ever gets code 0, which is a single pixel).
    std::vector<quint16> m_table = std::vector<quint16>(size_t(kLargestCode + 1) * 256, 0);
    CodeStream m_stream;
    int m_codeSize = kMinimumCodeSize + 1;
    int m_next = kEnd + 1;
    int m_current = -1;
};

QByteArray compress(const QImage &indexed)
{
    LzwEncoder encoder;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            encoder.add(line[x]);
    }
    return encoder.finish();
}

// A box of the colour cube holding some of the picture's colours (5 bits a primary).
struct ColorBox
{
    QList<int> keys;
    qint64 pixels = 0;
};

struct ColorTotals
{
    std::vector<qint64> count = std::vector<qint64>(32768, 0);
    std::vector<qint64> red = std::vector<qint64>(32768, 0);
    std::vector<qint64> green = std::vector<qint64>(32768, 0);
    std::vector<qint64> blue = std::vector<qint64>(32768, 0);
};

int keyOf(QRgb color)
{
    return (qRed(color) >> 3) << 10 | (qGreen(color) >> 3) << 5 | (qBlue(color) >> 3);
}

int channelOf(int key, int channel)
{
    return (key >> (10 - 5 * channel)) & 31;
}

// Splits the box at the weighted median of its widest primary; false when it holds one colour.
bool split(const ColorBox &box, const ColorTotals &totals, ColorBox &low, ColorBox &high)
{
    if (box.keys.size() < 2)
        return false;
    int widest = 0;
    int widestRange = -1;
    for (int channel = 0; channel < 3; ++channel) {
        int least = 31, most = 0;
        for (int key : box.keys) {
            least = std::min(least, channelOf(key, channel));
            most = std::max(most, channelOf(key, channel));
        }
        if (most - least > widestRange) {
            widestRange = most - least;
            widest = channel;
        }
    }
    QList<int> keys = box.keys;
    std::sort(keys.begin(), keys.end(), [widest](int a, int b) { return channelOf(a, widest) < channelOf(b, widest); });
    qint64 seen = 0;
    qsizetype cut = 1;
    for (; cut < keys.size() - 1; ++cut) {
        seen += totals.count[size_t(keys[cut - 1])];
        if (seen * 2 >= box.pixels)
            break;
    }
    low = {keys.mid(0, cut), 0};
    high = {keys.mid(cut), 0};
    for (int key : low.keys)
        low.pixels += totals.count[size_t(key)];
    high.pixels = box.pixels - low.pixels;
    return true;
}

QRgb averageOf(const ColorBox &box, const ColorTotals &totals)
{
    qint64 r = 0, g = 0, b = 0;
    for (int key : box.keys) {
        r += totals.red[size_t(key)];
        g += totals.green[size_t(key)];
        b += totals.blue[size_t(key)];
    }
    const qint64 n = std::max<qint64>(1, box.pixels);
    return qRgb(int(r / n), int(g / n), int(b / n));
}

QList<QRgb> medianCut(const QImage &rgb)
{
    ColorTotals totals;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const size_t key = size_t(keyOf(line[x]));
            ++totals.count[key];
            totals.red[key] += qRed(line[x]);
            totals.green[key] += qGreen(line[x]);
            totals.blue[key] += qBlue(line[x]);
        }
    }
    QList<ColorBox> boxes(1);
    for (int key = 0; key < 32768; ++key) {
        if (totals.count[size_t(key)]) {
            boxes[0].keys.append(key);
            boxes[0].pixels += totals.count[size_t(key)];
        }
    }
    while (boxes.size() < 256) {
        // Split the box that covers most pixels, so that large smooth areas get most shades.
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (boxes[i].keys.size() > 1 && (chosen < 0 || boxes[i].pixels > boxes[chosen].pixels))
                chosen = i;
        }
        ColorBox low, high;
        if (chosen < 0 || !split(boxes[chosen], totals, low, high))
            break;
        boxes[chosen] = low;
        boxes.append(high);
    }
    QList<QRgb> palette;
    for (const ColorBox &box : boxes)
        palette.append(averageOf(box, totals));
    return palette;
}

QList<QRgb> exactColors(const QImage &rgb)
{
    QSet<QRgb> colors;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            colors.insert(line[x] | 0xff000000u);
            if (colors.size() > 256)
                return {};
        }
    }
    return QList<QRgb>(colors.begin(), colors.end());
}

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

} // namespace

namespace GifWriter {

QImage indexed(const QImage &image)
{
    if (image.format() == QImage::Format_Indexed8)
        return image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette = exactColors(rgb);
    if (palette.isEmpty())
        palette = medianCut(rgb);
    return rgb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

QByteArray gif(const QImage &image)
{
    const QImage indexed = GifWriter::indexed(image);
    QByteArray out("GIF89a", 6);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append(char(0xf7)); // a global table of 256 colours, 8 bits a primary
    out.append('\0');       // background colour
    out.append('\0');       // square pixels
    const QList<QRgb> colors = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb color = i < colors.size() ? colors.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(color))).append(char(qGreen(color))).append(char(qBlue(color)));
    }
    out.append(char(0x2c)); // image descriptor
    put16(out, 0);
    put16(out, 0);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append('\0'); // no local table, not interlaced
    out.append(char(kMinimumCodeSize));
    out += compress(indexed);
    out.append(char(0x3b)); // trailer
    return out;
}

} // namespace GifWriter
