/*
 * Parses RIFF bytes into a tree of RiffChunk values. readRiff checks the header and asks
 * readChunks for exactly one top-level chunk. readChunks walks the chunks between two offsets,
 * reading each 4-byte id and little-endian 32-bit size with le32. It recurses into RIFF and LIST
 * bodies after their 4-byte list type and skips the pad byte after an odd size. A size that runs
 * past its parent's end fails the whole parse.
 */
#include "demo/RiffReader.h"

namespace {

bool isList(const QByteArray &id)
{
    // Only these two ids carry a list type and child chunks.
    return id == "RIFF" || id == "LIST";
}

bool readChunks(const QByteArray &bytes, qsizetype from, qsizetype to, QList<RiffChunk> &out)
{
    qsizetype at = from;
    // A full 8-byte id-and-size header is needed; fewer leftover bytes end the loop and are judged
    // by the final check.
    while (at + 8 <= to) {
        RiffChunk chunk;
        chunk.id = bytes.mid(at, 4);
        chunk.offset = at;
        const qsizetype size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Example: with to = 20, at = 8 and size = 10, body is 16, and 16 + 10 > 20 rejects the
        // chunk.
        if (body + size > to)
            return false;
        if (isList(chunk.id)) {
            if (size < 4)
                return false;
            chunk.listType = bytes.mid(body, 4);
            // A list's data still holds its children's raw bytes; the children are also parsed
            // from the same range.
            chunk.data = bytes.mid(body + 4, size - 4);
            if (!readChunks(bytes, body + 4, body + size, chunk.children))
                return false;
        } else {
            chunk.data = bytes.mid(body, size);
        }
        out.append(chunk);
        // An odd size is followed by one pad byte: a 3-byte chunk at 0 has body 8 and ends at 11,
        // so the next chunk starts at 12.
        at = body + size + (size % 2);
    }
    // Parsing succeeds on ending exactly at the limit, or one past it when the last odd chunk's
    // pad byte is absent; any other leftover fails.
    return at == to || at == to + 1;
}

} // namespace

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    // The value is built from two little-endian halves, so bytes 01 02 03 04 read as 0x04030201.
    return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16;
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    // Each byte goes through quint8 so a char above 0x7f is not sign-extended into the high byte.
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

const RiffChunk *RiffChunk::child(const QByteArray &idOrListType) const
{
    for (const RiffChunk &c : children) {
        // The name matches either id or list type, so "hdrl" finds a LIST whose list type is hdrl;
        // the first match wins.
        if (c.id == idOrListType || c.listType == idOrListType)
            return &c;
    }
    return nullptr;
}

QList<const RiffChunk *> RiffChunk::all(const QByteArray &idOrListType) const
{
    QList<const RiffChunk *> found;
    for (const RiffChunk &c : children) {
        if (c.id == idOrListType || c.listType == idOrListType)
            found.append(&c);
    }
    return found;
}

std::optional<RiffChunk> readRiff(const QByteArray &bytes)
{
    QList<RiffChunk> top;
    // Twelve bytes is the smallest file that holds the RIFF id, its size and a list type; a second
    // top-level chunk after the first is rejected.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || !readChunks(bytes, 0, bytes.size(), top) || top.size() != 1)
        return std::nullopt;
    return top.first();
}
