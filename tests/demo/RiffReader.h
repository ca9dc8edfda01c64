#pragma once

#include <optional>

#include <QByteArray>
#include <QList>

// Reads the chunk tree of a RIFF file (WAVE, AVI) for the tests, checking every size
// against the bytes that are really there.
struct RiffChunk
{
    QByteArray id;        // "RIFF", "LIST", "fmt ", "00dc", ...
    QByteArray listType;  // for RIFF and LIST: "WAVE", "AVI ", "hdrl", "movi", ...
    qsizetype offset = 0; // of the chunk's id in the file
    QByteArray data;      // the chunk's body (after the list type for lists)
    QList<RiffChunk> children;

    const RiffChunk *child(const QByteArray &idOrListType) const;
    QList<const RiffChunk *> all(const QByteArray &idOrListType) const;
};

// Empty when the bytes are not a well-formed RIFF file.
std::optional<RiffChunk> readRiff(const QByteArray &bytes);

quint32 le32(const QByteArray &bytes, qsizetype at);
quint16 le16(const QByteArray &bytes, qsizetype at);
