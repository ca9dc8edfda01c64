#include "CommandLine.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTextStream>

#include "BookQueries.h"
#include "DemoLibrary.h"
#include "DesignLayouts.h"
#include "Library.h"
#include "LibraryError.h"
#include "LibraryPaths.h"
#include "MediaKind.h"
#include "SearchCommands.h"
#include "SkinWriter.h"
#include "SubjectListBuilder.h"

namespace CommandLine {

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "ganjine: " << message << Qt::endl;
    return 1;
}

std::unique_ptr<Library> openLibrary()
{
    return Library::open(LibraryPaths::databaseFile(LibraryPaths::appDirFrom(QDir::currentPath())));
}

int printSubjects(const QString &kindName)
{
    MediaKind kind = MediaKind::Books;
    if (!MediaKinds::fromName(kindName, &kind))
        return fail(QStringLiteral("unknown kind '%1': use Film, Sound or Photo").arg(kindName));
    const auto library = openLibrary();
    for (const SubjectRow &row : loadSubjectList(*library, kind))
        out() << row.title << '\t' << row.id << '\n';
    out().flush();
    return 0;
}

int printBooks()
{
    const auto library = openLibrary();
    QSqlQuery query = library->query(BookQueries::alphabetical);
    while (query.next())
        out() << query.value(1).toString() << '\t' << query.value(0).toString() << '\n';
    out().flush();
    return 0;
}

int makeDemo(const QString &dir)
{
    if (dir.isEmpty())
        return fail(QStringLiteral("make-demo needs the folder to write: ganjine make-demo DIR"));
    DemoLibrary::write(dir);
    QDir().mkpath(dir + QStringLiteral("/theme"));
    SkinWriter::write(dir + QStringLiteral("/theme"), DesignLayouts::skinnedWindows());
    out() << "demo library written to " << QDir(dir).absolutePath() << '\n';
    out().flush();
    return 0;
}

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Ganjine, a viewer for Persian multimedia libraries.\n\n"
        "  ganjine [--library DIR] [--authoring]   start the viewer on the library in DIR\n"
        "                                          (default: the current directory)\n"
        "  ganjine subjects [--kind Film|Sound|Photo] [--library DIR]\n"
        "                                          print the subject list: indented title, tab, id\n"
        "  ganjine books [--library DIR]           print every book by title: title, tab, id\n"
        "  ganjine make-demo DIR                   write the demo library and default skin to DIR\n")
        + SearchCommands::synopsis());
    parser.addHelpOption();
    parser.addOption({QStringLiteral("library"), QStringLiteral("The library folder."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("Film, Sound or Photo (subjects)."), QStringLiteral("KIND")});
    parser.addOption({QStringLiteral("authoring"), QStringLiteral("Show the authoring buttons.")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("subjects, books or make-demo"));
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

int runTextCommand(int &argc, char **argv, const QCommandLineParser &parser)
{
    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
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
        return printSubjects(parser.value(QStringLiteral("kind")));
    if (command == u"books")
        return printBooks();
    return fail(QStringLiteral("unknown command '%1'; see ganjine --help").arg(command));
}

} // namespace

int run(int &argc, char **argv, const ViewerStart &startViewer)
{
    if (const std::optional<int> exitCode = SearchCommands::run(argc, argv))
        return *exitCode;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(argumentsOf(argc, argv)))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        out().flush();
        return 0;
    }
    if (parser.isSet(QStringLiteral("library")) && !QDir::setCurrent(parser.value(QStringLiteral("library"))))
        return fail(QStringLiteral("cannot enter the library folder '%1'").arg(parser.value(QStringLiteral("library"))));
    try {
        if (!parser.positionalArguments().isEmpty())
            return runTextCommand(argc, argv, parser);
        if (!hasDisplay())
            return fail(QStringLiteral("no display: the viewer needs a graphical session (DISPLAY is not set)"));
        return startViewer(argc, argv, parser.isSet(QStringLiteral("authoring")));
    } catch (const LibraryError &failure) {
        return fail(failure.message());
    }
}

} // namespace CommandLine
