/*
 * Runs the mdbtools command-line tools and splits their output. run starts the first argument as
 * the program with the rest as its arguments, and gives back stdout, or an empty array with *error
 * set. table asks mdb-export for the separators, NULL marker, date form and hex binary that the
 * struct describes, then splits on them. tables lists one name per line.
 */
#include "import/MdbExport.h"

#include <QProcess>

namespace {

QByteArray run(const QStringList &arguments, const QProcessEnvironment &environment, QString *error)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(arguments.first(), arguments.mid(1));
    // A timeout, a failure to start or a non-zero exit code all set the error. Its text joins the
    // command, Qt's error string and stderr.
    if (!process.waitForStarted() || !process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2%3")
                     .arg(arguments.join(u' '), process.errorString(),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

MdbExport MdbExport::table(const QString &file, const QString &table, const QProcessEnvironment &environment)
{
    MdbExport result;
    const QString dateFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");
    // The flags set the row and field separators, the NULL marker, hex for binary, and the same
    // date-time form for both dates and times.
    const QByteArray output =
        run({QStringLiteral("mdb-export"), QStringLiteral("-d"), QStringLiteral("\x1f"), QStringLiteral("-R"),
             QStringLiteral("\x1e"), QStringLiteral("-Q"), QStringLiteral("-0"), null, QStringLiteral("-b"),
             QStringLiteral("hex"), QStringLiteral("-D"), dateFormat, QStringLiteral("-T"), dateFormat, file, table},
            environment, &result.error);
    if (!result.error.isEmpty())
        return result;
    QStringList records = QString::fromUtf8(output).split(u'\x1e');
    // A trailing record separator leaves an empty last piece, which is dropped so that no empty
    // row appears.
    if (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    if (records.isEmpty()) {
        result.error = QStringLiteral("mdb-export printed no header for %1").arg(table);
        return result;
    }
    // The first record is the column names, and every remaining one becomes a row of fields.
    result.header = records.takeFirst().split(u'\x1f');
    for (const QString &record : records)
        result.rows.append(record.split(u'\x1f'));
    return result;
}

QStringList MdbExport::tables(const QString &file, const QProcessEnvironment &environment, QString *error)
{
    const QByteArray output = run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), file}, environment, error);
    // Skipping empty parts drops the trailing newline's empty piece. After a failed run the output
    // is empty, so the list is empty.
    QStringList names = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    return names;
}
