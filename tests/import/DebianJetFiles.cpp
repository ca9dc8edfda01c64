/*
 * Provides real Jet database files for tests by fetching Debian packages when they are first asked
 * for. runTool runs one external program with a two-minute limit and gives back its output or a
 * reason for failing. fetchPackage downloads a .deb into one shared temporary folder and extracts
 * it under "root" there, and findUnpacked searches that tree by file name. monitor() and
 * testOdbc() keep their path or their failure in statics, so each fetch is tried at most once per
 * test program, and every later call gives the same answer. testOdbc can also follow the package's
 * Depends field to a versioned package, and it ungzips the file it finds.
 */
#include "import/DebianJetFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace DebianJetFiles {

namespace {

QTemporaryDir &downloads()
{
    // A function-local static: the folder is made on first use and removed when the program exits.
    // Every package unpacks into the same root, so findUnpacked sees files from any earlier fetch.
    static QTemporaryDir dir;
    return dir;
}

bool runTool(const QString &program, const QStringList &arguments, const QString &workingDir, QByteArray *out,
             QString *why)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    // A package source that does not answer is no answer: the fetch gives up after two minutes.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        *why = QStringLiteral("%1 %2 did not finish: %3").arg(program, arguments.join(u' '), process.errorString());
        return false;
    }
    // A crash or a non-zero exit counts as failure, and the reason carries the tool's trimmed
    // stderr.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why =
            QStringLiteral("%1 %2 failed: %3")
                .arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    // out may be null when only success matters.
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

// Downloads and unpacks the package; its .deb file, or empty.
QString fetchPackage(const QString &package, QString *why)
{
    const QString dir = downloads().path();
    if (!runTool(QStringLiteral("apt-get"), {QStringLiteral("download"), package}, dir, nullptr, why))
        return {};
    // The pattern needs an underscore right after the name. For the name "fp-units-db", a file
    // "fp-units-db-3.2.0_..." does not match, so a package sharing the prefix is not taken. The
    // first match is used.
    const QStringList debs = QDir(dir).entryList({package + QStringLiteral("_*.deb")}, QDir::Files);
    if (debs.isEmpty()) {
        *why = QStringLiteral("apt-get download %1 left no package").arg(package);
        return {};
    }
    const QString deb = QDir(dir).filePath(debs.first());
    // "root" is relative to the working directory, so the extraction lands inside the downloads
    // folder.
    if (!runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, QStringLiteral("root")}, dir, nullptr, why))
        return {};
    return deb;
}

QString findUnpacked(const QString &fileName)
{
    QDirIterator walk(QDir(downloads().path()).filePath(QStringLiteral("root")), {fileName}, QDir::Files,
                      QDirIterator::Subdirectories);
    // Gives the first match anywhere below root, or an empty string when there is none.
    return walk.hasNext() ? walk.next() : QString();
}

QString skipReason(const QString &why)
{
    return QStringLiteral("no Debian package source reachable for the test's Jet files (%1)").arg(why);
}

} // namespace

QString monitor(QString *why)
{
    static QString path;
    static QString failure;
    // Both strings are empty only before the first try. Every branch after it sets one of them, so
    // later calls skip the fetch.
    if (path.isEmpty() && failure.isEmpty()) {
        if (fetchPackage(QStringLiteral("mrtg-contrib"), &failure).isEmpty())
            failure = skipReason(failure);
        else if ((path = findUnpacked(QStringLiteral("Monitor.mdb"))).isEmpty())
            failure = QStringLiteral("mrtg-contrib no longer ships Monitor.mdb");
    }
    *why = failure;
    // *why is always overwritten, and it is empty when the path was found.
    return path;
}

QString testOdbc(QString *why)
{
    static QString path;
    static QString failure;
    if (path.isEmpty() && failure.isEmpty()) {
        const QString deb = fetchPackage(QStringLiteral("fp-units-db"), &failure);
        QString gzipped = deb.isEmpty() ? QString() : findUnpacked(QStringLiteral("testodbc.mdb.gz"));
        QByteArray depends;
        // fp-units-db may be only a dependency package: the files are in the versioned one it names.
        if (!deb.isEmpty() && gzipped.isEmpty()
            && runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")},
                       downloads().path(), &depends, &failure)) {
            // The capture stops at whitespace, a comma or '(', so an entry such as "fp-units-db-X
            // (>= …)" yields just the package name.
            const QRegularExpressionMatch versioned =
                QRegularExpression(QStringLiteral("(fp-units-db-[^\\s,(]+)")).match(QString::fromUtf8(depends));
            if (versioned.hasMatch() && !fetchPackage(versioned.captured(1), &failure).isEmpty())
                gzipped = findUnpacked(QStringLiteral("testodbc.mdb.gz"));
        }
        QByteArray unpacked;
        // Any failure set along the way, including one from the Depends step, becomes a skip
        // reason. A missing match leaves failure empty and falls through to the next case.
        if (deb.isEmpty() || !failure.isEmpty()) {
            failure = skipReason(failure);
        } else if (gzipped.isEmpty()) {
            failure = QStringLiteral("fp-units-db no longer ships testodbc.mdb.gz");
        } else if (runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), gzipped}, downloads().path(), &unpacked,
                           &failure)) {
            QFile file(QDir(downloads().path()).filePath(QStringLiteral("testodbc.mdb")));
            // The path is set only when every byte was written. A short write counts as failure.
            if (file.open(QIODevice::WriteOnly) && file.write(unpacked) == unpacked.size())
                path = file.fileName();
            else
                failure = QStringLiteral("cannot write %1").arg(file.fileName());
        }
    }
    *why = failure;
    return path;
}

} // namespace DebianJetFiles
