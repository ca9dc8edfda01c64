#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// Text from fuzz bytes. UTF-8 by default, so seeds and dictionaries stay readable; bytes that
// start with the UTF-16 byte order mark FF FE are read as raw UTF-16 instead, the only way to
// reach lone surrogates and every other code unit.
inline QString fuzzText(const uint8_t *data, size_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString text(qsizetype((size - 2) / 2), Qt::Uninitialized);
        std::memcpy(text.data(), data + 2, size_t(text.size()) * sizeof(QChar));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Aborts with the broken rule and what broke it; libFuzzer then saves the input.
[[noreturn]] inline void fuzzFailure(const char *rule, const QString &detail)
{
    qFatal("%s: %s", rule, qPrintable(detail.left(2000)));
}

// Qt's warnings about odd file names would flood the fuzzer's output; fatal messages still abort.
inline void quietQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// A scratch folder in memory where the machine has one: every input writes files, and a disk
// file rewritten in place is flushed on every close. Held in a static so that it is removed
// when libFuzzer ends the run with exit(); a crash leaves it behind.
inline std::unique_ptr<QTemporaryDir> scratchFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ganjine-fuzz-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}
