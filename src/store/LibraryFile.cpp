/*
 * Decides whether a path names a regular file within a size limit set by its kind, and reads such
 * files whole. inspect judges by stat alone, and usable adds a stderr line for a refusal. read
 * opens the file first and judges the open descriptor with fstat, so what is judged is what gets
 * read; it then reads in chunks and refuses a file that grows past its limit. Every refusal is
 * printed as one line built by refusalLine, except missing files, which stay silent.
 */
#include "store/LibraryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace LibraryFile {

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// Names the file type for the reason text; judge appends ", not a regular file", giving for
// example "a folder, not a regular file".
QString typeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    return QStringLiteral("not a regular file");
}

Verdict judge(const struct stat &info, Kind kind)
{
    // The type is tested before the size, so a device or folder is never judged by its st_size.
    // For example, a 73400320-byte picture is over 67108864 and gets TooLarge.
    if (!S_ISREG(info.st_mode))
        return {State::NotRegular, typeName(info.st_mode) + QStringLiteral(", not a regular file")};
    if (qint64(info.st_size) > sizeLimit(kind))
        return {State::TooLarge,
                QStringLiteral("%1 bytes, more than the %2 bytes such a file may have")
                    .arg(qint64(info.st_size))
                    .arg(sizeLimit(kind))};
    return {State::Readable, {}};
}

void say(const QString &path, const Verdict &verdict)
{
    // Missing files are expected and stay silent; only other refusals print, as UTF-8 straight to
    // stderr.
    if (verdict.state == State::Readable || verdict.state == State::Missing)
        return;
    const QByteArray line = "ganjine: " + refusalLine(path, verdict).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

// Owns one descriptor and closes it on every return path of read. Copying is deleted so the
// descriptor is closed exactly once.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

qint64 sizeLimit(Kind kind)
{
    // Limits in bytes: SkinIni 1048576, Page 16777216, Picture 67108864, Photo 536870912, and
    // Media and Copied 68719476736.
    switch (kind) {
    case Kind::SkinIni:
        return mebibyte; // a few sections of four numbers each
    case Kind::Picture:
        return 64 * mebibyte;
    case Kind::Page:
        return 16 * mebibyte; // the blank page only frames the book's own HTML
    case Kind::Photo:
        return 512 * mebibyte; // the decoder bounds what it builds from it
    case Kind::Media:
    case Kind::Copied:
        return qint64(64) * 1024 * mebibyte; // a film on a DVD; nothing holds it whole
    }
    return 0;
}

Verdict inspect(const QString &path, Kind kind)
{
    if (path.isEmpty())
        return {State::Missing, QStringLiteral("no file named")};
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // ENOENT, or ENOTDIR when a component of the path is not a folder, counts as missing. Any
        // other stat failure, such as a denied permission, is Unreadable with the system's text.
        if (errno == ENOENT || errno == ENOTDIR)
            return {State::Missing, QStringLiteral("not found")};
        return {State::Unreadable, QString::fromLocal8Bit(std::strerror(errno))};
    }
    return judge(info, kind);
}

bool usable(const QString &path, Kind kind)
{
    const Verdict verdict = inspect(path, kind);
    say(path, verdict);
    return verdict.state == State::Readable;
}

std::optional<QByteArray> read(const QString &path, Kind kind)
{
    if (path.isEmpty())
        return std::nullopt;
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // errno is saved before inspect, whose stat call may change it. When stat still finds a
        // readable file, the open error explains the refusal; otherwise inspect's own verdict,
        // such as missing or not regular, is the reason.
        const int error = errno;
        Verdict verdict = inspect(path, kind);
        if (verdict.state == State::Readable)
            verdict = {State::Unreadable, QString::fromLocal8Bit(std::strerror(error))};
        say(path, verdict);
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(fd.get(), &info) != 0) {
        say(path, {State::Unreadable, QString::fromLocal8Bit(std::strerror(errno))});
        return std::nullopt;
    }
    // A FIFO or device that was opened without blocking is refused here, before any read.
    const Verdict verdict = judge(info, kind);
    if (verdict.state != State::Readable) {
        say(path, verdict);
        return std::nullopt;
    }
    // The file may grow while it is read: never more than one byte past the limit.
    const qint64 limit = sizeLimit(kind);
    QByteArray bytes;
    // Reserves one byte beyond the stat size, so a file that has not grown is read without
    // reallocating.
    bytes.reserve(qsizetype(std::min<qint64>(info.st_size, limit) + 1));
    char chunk[64 * 1024];
    // Reading stops once the bytes pass the limit. EINTR retries the read, and a zero-byte read
    // means end of file.
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            say(path, {State::Unreadable, QString::fromLocal8Bit(std::strerror(errno))});
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    // A page of exactly 16777216 bytes passes; one that grew to 16777217 or more while being read
    // is refused.
    if (bytes.size() > limit) {
        say(path, {State::TooLarge, QStringLiteral("grew past the %1 bytes such a file may have").arg(limit)});
        return std::nullopt;
    }
    return bytes;
}

QString refusalLine(const QString &path, const Verdict &verdict)
{
    // A stranger's file name may hold a line break or an escape code; the line stays one line.
    QString shown;
    for (const QChar c : path) {
        // Characters below 0x20 and DEL become \x with two lower-case hex digits, so a line feed
        // shows as \x0a.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        else
            shown += c;
    }
    // A result reads like "cover.jpg: 73400320 bytes, more than the 67108864 bytes such a file may
    // have, taken as missing".
    return QStringLiteral("%1: %2, taken as missing").arg(shown, verdict.reason);
}

} // namespace LibraryFile
