#include "cli/CommandLine.h"

#include <cstring>

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include "cli/CheckCommand.h"
#include "cli/SearchCommands.h"
#include "cli/VisibleText.h"
#include "demo/DemoError.h"
#include "demo/DemoLibrary.h"
#include "logic/SubjectListBuilder.h"
#include "skin/SkinValues.h"
#include "skin/SkinWriter.h"
#include "skin/WindowLayouts.h"
#include "store/BookQueries.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"

namespace CommandLine {

namespace {

const QString libraryOption = QStringLiteral("library");
const QString kindOption = QStringLiteral("kind");
const QString jsonOption = QStringLiteral("json");
const QString authoringOption = QStringLiteral("authoring");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The message is printed as given: what came from a library or a command line is escaped
// where the message is made.
int fail(const QString &message)
{
    QTextStream(stderr) << "ganjine: " << message << Qt::endl;
    return 1;
}

QString shown(const QString &text)
{
    return VisibleText::escaped(text);
}

// The current folder as the bytes the system names it by, for reports.
QString shownCurrentDir()
{
    QByteArray buffer(4096, Qt::Uninitialized);
    if (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr)
        return shown(QDir::currentPath());
    return VisibleText::escapedBytes(QByteArray(buffer.constData()));
}

QString libraryFolder()
{
    return LibraryPaths::appDirFrom(LibraryPaths::currentDir());
}

std::unique_ptr<Library> openLibrary(Library::OpenMode mode = Library::OpenMode::Automatic)
{
    return Library::open(LibraryPaths::databaseFile(libraryFolder()), mode);
}

int printSubjects(const QString &kindName)
{
    MediaKind kind = MediaKind::Books;
    if (!MediaKinds::fromName(kindName, &kind))
        return fail(QStringLiteral("unknown kind '%1': use Film, Sound or Photo").arg(shown(kindName)));
    const auto library = openLibrary();
    for (const SubjectRow &row : loadSubjectList(*library, kind))
        out() << VisibleText::escaped(row.title) << '\t' << VisibleText::escaped(row.id) << '\n';
    out().flush();
    return 0;
}

int printBooks()
{
    const auto library = openLibrary();
    for (const ListRow &book : BookQueries::alphabetical(*library))
        out() << VisibleText::escaped(book.title) << '\t' << VisibleText::escaped(book.id) << '\n';
    out().flush();
    return 0;
}

int check(bool json)
{
    // The check never writes, not even the engine's side files of a WAL library.
    const auto library = openLibrary(Library::OpenMode::ReadOnly);
    CheckCommand::Request request;
    request.mediaBaseDir = SkinValues::skinBaseDir(QCoreApplication::applicationFilePath(), libraryFolder());
    request.libraryName = shownCurrentDir() + u'/' + shown(QFileInfo(library->path()).fileName());
    request.json = json;
    return CheckCommand::run(*library, request, out());
}

int makeDemo(const QString &dir)
{
    try {
        DemoLibrary::write(dir);
    } catch (const DemoError &failure) {
        return fail(shown(failure.message()));
    }
    QDir().mkpath(dir + QStringLiteral("/theme"));
    SkinWriter::write(dir + QStringLiteral("/theme"), WindowLayouts::skinnedWindows());
    out() << "demo library written to " << VisibleText::escaped(QDir(dir).absolutePath()) << '\n';
    out().flush();
    return 0;
}

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Ganjine, a viewer for Persian multimedia libraries.\n\n"
                       "  ganjine [--library DIR] [--authoring]   start the viewer on the library in DIR\n"
                       "                                          (default: the current directory)\n"
                       "  ganjine subjects [--kind Film|Sound|Photo] [--library DIR]\n"
                       "                                          print the subject list: indented title, tab, id\n"
                       "  ganjine books [--library DIR]           print every book by title: title, tab, id\n"
                       "  ganjine check [--library DIR] [--json]  report every fault of the library: table, tab,\n"
                       "                                          row, tab, kind of fault, tab, explanation;\n"
                       "                                          exits 1 when there is any\n"
                       "  ganjine make-demo DIR                   write the demo library and default skin to DIR\n\n"
                       "Printed text shows control characters as escapes (\\n, \\t, \\r, \\\\, \\xHH, \\uHHHH),\n"
                       "so every record is one line.\n")
        + SearchCommands::synopsis());
    parser.addHelpOption();
    parser.addOption({libraryOption, QStringLiteral("The library folder."), QStringLiteral("DIR")});
    parser.addOption({kindOption, QStringLiteral("Film, Sound or Photo (subjects)."), QStringLiteral("KIND")});
    parser.addOption({jsonOption, QStringLiteral("Report as one JSON document (check).")});
    parser.addOption({authoringOption, QStringLiteral("Show the authoring buttons (viewer).")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("subjects, books, check or make-demo"));
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// What each command accepts besides --library: its number of words after the command name
// and its own options. Anything more is a mistake worth stopping for.
struct CommandShape
{
    const char *name;
    int words;
    QStringList options;
};

const QList<CommandShape> &commandShapes()
{
    static const QList<CommandShape> shapes{
        {"subjects", 0, {kindOption}},
        {"books", 0, {}},
        {"check", 0, {jsonOption}},
        {"make-demo", 1, {}},
    };
    return shapes;
}

QString misuse(const QString &command, const QStringList &words, const QCommandLineParser &parser)
{
    const auto shape = std::find_if(commandShapes().begin(), commandShapes().end(), [&](const CommandShape &candidate) {
        return command == QLatin1String(candidate.name);
    });
    if (shape == commandShapes().end())
        return QStringLiteral("unknown command '%1'; see ganjine --help").arg(shown(command));
    if (words.size() > shape->words)
        return QStringLiteral("unexpected '%1' after %2; see ganjine --help")
            .arg(shown(words.at(shape->words)), command);
    if (words.size() < shape->words)
        return QStringLiteral("%1 needs the folder to write: ganjine %1 DIR").arg(command);
    for (const QString &option : {kindOption, jsonOption, authoringOption}) {
        if (parser.isSet(option) && !shape->options.contains(option))
            return QStringLiteral("--%1 does not go with %2; see ganjine --help").arg(option, command);
    }
    return {};
}

int runTextCommand(int &argc, char **argv, const QCommandLineParser &parser)
{
    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (const QString mistake = misuse(command, positional.mid(1), parser); !mistake.isEmpty())
        return fail(mistake);
    if (command == u"make-demo") {
        // Drawing the demo pictures and skin needs fonts, which come with the GUI module;
        // the offscreen platform gives them without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return makeDemo(positional.value(1));
    }
    QCoreApplication application(argc, argv);
    if (command == u"subjects")
        return printSubjects(parser.value(kindOption));
    if (command == u"books")
        return printBooks();
    return check(parser.isSet(jsonOption));
}

} // namespace

QByteArray nativeLibraryFolder(int argc, char **argv)
{
    QByteArray folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc)
            folder = argv[++i];
        else if (std::strncmp(argv[i], "--library=", 10) == 0)
            folder = argv[i] + 10;
    }
    return folder;
}

int run(int &argc, char **argv, const ViewerStart &startViewer)
{
    if (const std::optional<int> exitCode = SearchCommands::run(argc, argv))
        return *exitCode;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(argumentsOf(argc, argv)))
        return fail(shown(parser.errorText()));
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        out().flush();
        return 0;
    }
    if (parser.isSet(libraryOption)) {
        const QByteArray folder = nativeLibraryFolder(argc, argv);
        if (!LibraryPaths::enterFolder(folder))
            return fail(QStringLiteral("cannot enter the library folder '%1'").arg(VisibleText::escapedBytes(folder)));
    }
    try {
        if (!parser.positionalArguments().isEmpty())
            return runTextCommand(argc, argv, parser);
        for (const QString &option : {kindOption, jsonOption}) {
            if (parser.isSet(option))
                return fail(QStringLiteral("--%1 goes with a command; see ganjine --help").arg(option));
        }
        if (!hasDisplay())
            return fail(QStringLiteral("no display: the viewer needs a graphical session (DISPLAY is not set)"));
        return startViewer(argc, argv, parser.isSet(authoringOption));
    } catch (const LibraryError &failure) {
        return fail(shown(failure.message()));
    }
}

} // namespace CommandLine
