/*
 * Recognises Jet and ACE database files by fixed bytes at their start followed by the engine's
 * name. It then builds the import command line and the Persian message shown instead of the
 * engine's own error. importCommand quotes both paths for a shell and places the target beside the
 * library's folder, under that folder's name plus a suffix. message puts the command on its own
 * line near the end.
 */
#include "store/JetFileDetector.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A Jet database starts with the page number 0x00000100 and its engine's name.
constexpr char jetHeader[] = {'\x00', '\x01', '\x00', '\x00', 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' '};
// The engine's name begins right after the fixed header; 16 more bytes are read to check it.
constexpr int nameOffset = sizeof(jetHeader);

QString shellQuoted(const QString &path)
{
    // Paths of only letters, digits and / . _ - pass unquoted. Any other character wraps the whole
    // path in single quotes, with each inner quote written as '\''. Example: it's becomes
    // 'it'\''s'.
    for (const QChar c : path) {
        if (!(c.isLetterOrNumber() || c == u'/' || c == u'.' || c == u'_' || c == u'-'))
            return u'\'' + QString(path).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    }
    return path;
}

} // namespace

bool JetFileDetector::isJetDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than the header fails startsWith, so an empty file returns false.
    const QByteArray start = file.read(nameOffset + 16);
    if (!start.startsWith(QByteArray(jetHeader, sizeof(jetHeader))))
        return false;
    const QByteArray engine = start.mid(nameOffset);
    return engine.startsWith(QByteArrayLiteral("Jet DB")) || engine.startsWith(QByteArrayLiteral("ACE DB"));
}

QString JetFileDetector::importCommand(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Example: /a/lib/data.mdb gives a target in /a named lib with the suffix added.
    const QString target = folder.absolutePath() + u'/' + folder.fileName() + QStringLiteral("-ganjine");
    return QStringLiteral("ganjine import-mdb %1 --to %2")
        .arg(shellQuoted(QDir::cleanPath(file.absoluteFilePath())), shellQuoted(QDir::cleanPath(target)));
}

// Ends with a line break: the failure box goes on with its own sentence right after it.
QString JetFileDetector::message(const QString &path)
{
    // Only the file's name appears in the sentence; the full path is given in the command.
    const QString what =
        QStringLiteral("پایگاه دادهٔ این کتابخانه (%1) از نوع قدیمی Jet (Access) است").arg(QFileInfo(path).fileName());
    const QString unread = QStringLiteral("و گنجینه آن را مستقیم نمی‌خواند.");
    const QString how = QStringLiteral("برای تبدیل آن به کتابخانهٔ گنجینه این فرمان را اجرا کنید:");
    return what + u' ' + unread + u'\n' + how + u'\n' + importCommand(path) + u'\n';
}
