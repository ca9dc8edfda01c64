#pragma once

#include <memory>
#include <optional>

#include <QRect>
#include <QString>

#include "skin/SkinValues.h"

// One window's placement INI in the theme folder. Section and key names match without regard
// to letter case: skins are written by hand and by tools that do not agree on it.
// The file is read once when the object is made; a missing or unreadable file, or one that is
// no regular file or too large for an INI (LibraryFile), reads as empty,
// so every value falls back to its default. Saving keeps every other section, key and comment.
class SkinIni
{
public:
    explicit SkinIni(const QString &file);
    ~SkinIni();
    SkinIni(const SkinIni &) = delete;
    SkinIni &operator=(const SkinIni &) = delete;

    const QString &fileName() const { return m_file; }

    // Absent when the key is missing or does not read as an integer.
    std::optional<int> readInt(const QString &section, const QString &key) const;
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    // "Left", "Top", "Width" and "Height", each falling back to its value in current; nothing
    // when the section sets none of them, so a window or control the skin does not mention is
    // left exactly as it is. The values are any integers at all: SkinValues makes them safe.
    std::optional<SkinValues::Placement> readPlacement(const QString &section, const QRect &current) const;

    void writeInt(const QString &section, const QString &key, int value);
    // "Top", "Left", "Width" and "Height", in that order.
    void writeBounds(const QString &section, const QRect &bounds);
    // Writes the whole file through a temporary file renamed into place, so the file is either
    // the old one or the new one; creates it when missing but never its folder. Throws LibraryError
    // "Unable to write to <file>" when the file cannot be written.
    void save() const;

private:
    struct Data;
    QString m_file;
    std::unique_ptr<Data> m_data;
};
