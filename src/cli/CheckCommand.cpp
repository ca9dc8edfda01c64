#include "cli/CheckCommand.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaFormat>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSet>
#include <QTextStream>

#include "cli/CommandOutput.h"
#include "cli/LibraryFolder.h"
#include "cli/TerminalProgress.h"
#include "cli/VisibleText.h"
#include "skin/SkinValues.h"
#include "store/Library.h"
#include "store/LibraryCheck.h"
#include "store/MediaKind.h"

namespace CheckCommand {

namespace {

QSet<QString> pictureSuffixes()
{
    QSet<QString> suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes.insert(QString::fromLatin1(format).toLower());
    return suffixes;
}

// The file suffixes of the media the back end can decode. Qt's list of decodable containers
// is short of what GStreamer plays (Qt 6.4 lists WAV and AVI only, yet Ogg, WebM and FLAC
// play), so any suffix the machine knows as sound or film counts as well.
QSet<QString> playableSuffixes()
{
    QSet<QString> suffixes;
    QMediaFormat probe;
    for (QMediaFormat::FileFormat format : probe.supportedFileFormats(QMediaFormat::Decode)) {
        for (const QString &suffix : QMediaFormat(format).mimeType().suffixes())
            suffixes.insert(suffix.toLower());
    }
    const QMimeDatabase mimes;
    for (const QMimeType &type : mimes.allMimeTypes()) {
        if (type.name().startsWith(u"audio/") || type.name().startsWith(u"video/")) {
            for (const QString &suffix : type.suffixes())
                suffixes.insert(suffix.toLower());
        }
    }
    return suffixes;
}

// Each list is asked for once, when first needed: starting the media back end takes a while.
bool hasDecoder(MediaKind kind, const QString &suffix)
{
    if (kind == MediaKind::Photo) {
        static const QSet<QString> pictures = pictureSuffixes();
        return pictures.contains(suffix);
    }
    static const QSet<QString> playable = playableSuffixes();
    return playable.contains(suffix);
}

// Covers are shown small; decoding them scaled down tells a picture from a broken file at a
// fraction of the cost of a full decode.
bool decodesAsPicture(const QString &file)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return !reader.read().isNull();
}

bool isNotice(const LibraryProblem &problem)
{
    return problem.severity == LibraryProblem::Severity::Notice;
}

void printText(const QList<LibraryProblem> &problems, QTextStream &out)
{
    for (const LibraryProblem &problem : problems) {
        out << VisibleText::escaped(problem.table) << '\t' << VisibleText::escaped(problem.row) << '\t' << problem.code
            << '\t' << (isNotice(problem) ? "notice: " : "") << VisibleText::escaped(problem.message) << '\n';
    }
}

QString counted(qsizetype count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

void printJson(const QList<LibraryProblem> &problems, const QString &libraryName, QTextStream &out)
{
    QJsonArray list;
    for (const LibraryProblem &problem : problems) {
        list.append(QJsonObject{
            {QStringLiteral("table"), problem.table},
            {QStringLiteral("row"), problem.row},
            {QStringLiteral("code"), problem.code},
            {QStringLiteral("severity"), isNotice(problem) ? QStringLiteral("notice") : QStringLiteral("problem")},
            {QStringLiteral("message"), problem.message}});
    }
    const qint64 notices = std::count_if(problems.begin(), problems.end(), isNotice);
    const QJsonObject report{{QStringLiteral("library"), libraryName},
                             {QStringLiteral("count"), list.size()},
                             {QStringLiteral("notices"), notices},
                             {QStringLiteral("problems"), list}};
    out << QJsonDocument(report).toJson(QJsonDocument::Indented);
}

} // namespace

int run(const Library &library, const Request &request, QTextStream &out)
{
    QList<LibraryProblem> problems;
    {
        // A bar only on a terminal, gone when the check ends: the report's lines follow.
        TerminalProgress bar(stderr, "checking",
                             {.offTerminal = TerminalProgress::OffTerminal::Silent,
                              .atEnd = TerminalProgress::AtEnd::Clear,
                              .count = false});
        LibraryCheckOptions options;
        options.mediaBaseDir = request.mediaBaseDir;
        options.hasDecoder = &hasDecoder;
        options.decodesAsPicture = &decodesAsPicture;
        options.progress = [&bar](qint64 done, qint64 total) { bar.show(done, total); };
        problems = checkLibrary(library, options);
        bar.finish();
    }
    if (request.json)
        printJson(problems, request.libraryName, out);
    else
        printText(problems, out);
    out.flush();
    const qsizetype notices = std::count_if(problems.begin(), problems.end(), isNotice);
    const qsizetype faults = problems.size() - notices;
    QTextStream err(stderr);
    err << "ganjine check: ";
    if (problems.isEmpty())
        err << "no problems found";
    else if (notices == 0)
        err << counted(faults, "problem", "problems");
    else
        err << counted(faults, "problem", "problems") << ", " << counted(notices, "notice", "notices");
    err << " in " << request.libraryName << Qt::endl;
    return faults == 0 ? 0 : 1;
}

TextCommand command()
{
    TextCommand command;
    command.name = QStringLiteral("check");
    command.options = {{QStringLiteral("json"), QString(), QStringLiteral("Report as one JSON document.")}};
    command.help = QStringLiteral("report every fault of the library: table, tab, row, tab, kind of fault, tab, "
                                  "explanation; exits 1 when there is any");
    command.run = [](const CommandArguments &arguments) {
        // The check never writes, not even the engine's side files of a WAL library.
        // Views and triggers are named by the check, not refused.
        const auto library = LibraryFolder::open(Library::OpenMode::ReadOnly, Library::Statements::Allowed);
        Request request;
        request.mediaBaseDir = LibraryFolder::mediaBaseDir();
        request.libraryName =
            LibraryFolder::shownCurrentDir() + u'/' + VisibleText::escaped(QFileInfo(library->path()).fileName());
        request.json = arguments.isSet(QStringLiteral("json"));
        return run(*library, request, CommandOutput::out());
    };
    return command;
}

} // namespace CheckCommand
