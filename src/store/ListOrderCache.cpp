#include "store/ListOrderCache.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include "store/LibraryPaths.h"
#include "store/PersianCollation.h"

namespace {

// The file: this header, then every position as four bytes, in the machine's own byte order
// (the cache never leaves the machine).
constexpr char kMagic[] = "GNJORDR1";
constexpr qsizetype kHeaderBytes = 32;

QByteArray headerFor(quint64 fingerprint, qsizetype rows)
{
    QByteArray header(kMagic, 8);
    header += persianCollationVersion();
    const auto count = quint64(rows);
    header.append(reinterpret_cast<const char *>(&fingerprint), 8);
    header.append(reinterpret_cast<const char *>(&count), 8);
    return header;
}

// The whole of a regular file of exactly `size` bytes, never waiting on anything else.
std::optional<QByteArray> readExactly(const QString &path, qsizetype size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != size)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, std::size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

} // namespace

QString ListOrderCache::fileFor(const QString &libraryPath, const QString &listName)
{
    if (libraryPath.isEmpty())
        return {};
    return LibraryPaths::userCacheFile(libraryPath, QStringLiteral("lists"), listName + QStringLiteral(".order"));
}

ListOrderCache::ListOrderCache(QString filePath)
    : m_path(std::move(filePath))
{
}

QList<qsizetype> ListOrderCache::order(PersianTitleOrder &titles, const PersianTitleOrder::TextAt &textAt) const
{
    const qsizetype rows = titles.size();
    if (m_path.isEmpty() || rows < kShortestKept || quint64(rows) > std::numeric_limits<quint32>::max())
        return titles.order(textAt);
    const QByteArray header = headerFor(titles.fingerprint(textAt), rows);
    if (std::optional<QList<qsizetype>> kept = read(header, rows))
        return *std::move(kept);
    QList<qsizetype> positions = titles.order(textAt);
    write(header, positions);
    return positions;
}

// Only an exact permutation of the rows is taken: every position below the count, none twice.
std::optional<QList<qsizetype>> ListOrderCache::read(const QByteArray &header, qsizetype rows) const
{
    const std::optional<QByteArray> bytes = readExactly(m_path, kHeaderBytes + 4 * rows);
    if (!bytes || !bytes->startsWith(header))
        return std::nullopt;
    std::vector<bool> seen(std::size_t(rows), false);
    QList<qsizetype> positions(rows);
    const char *from = bytes->constData() + kHeaderBytes;
    for (qsizetype place = 0; place < rows; ++place, from += 4) {
        quint32 position;
        std::memcpy(&position, from, 4);
        if (position >= quint64(rows) || seen[position])
            return std::nullopt;
        seen[position] = true;
        positions[place] = position;
    }
    return positions;
}

// Written beside the file under another name and renamed over it, so a reader meets the old
// file or the new one whole, and a link in the file's place is replaced, not followed.
void ListOrderCache::write(const QByteArray &header, const QList<qsizetype> &positions) const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return;
    QByteArray bytes = header;
    bytes.resize(kHeaderBytes + 4 * positions.size());
    char *to = bytes.data() + kHeaderBytes;
    for (const qsizetype position : positions) {
        const auto written = quint32(position);
        std::memcpy(to, &written, 4);
        to += 4;
    }
    QTemporaryFile file(m_path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(m_path).constData()) == 0)
        file.setAutoRemove(false);
}
