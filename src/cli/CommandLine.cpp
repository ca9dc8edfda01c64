#include "CommandLine.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QDir>
#include <QSqlQuery>
#include <QTextStream>

#include "BookQueries.h"
#include "DemoLibrary.h"
#include "GanjineApplication.h"
#include "Library.h"
#include "LibraryError.h"
#include "LibraryPaths.h"
#include "MediaKind.h"
#include "SkinWriter.h"
#include "SubjectListBuilder.h"
#include "Viewer.h"
#include "WindowLayouts.h"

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

int printSubjects(const QString &kind)
{
    if (!MediaKind::isValid(kind))
        return fail(QStringLiteral("unknown kind '%1': use Film, Sound or Photo").arg(kind));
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
    SkinWriter::write(dir + QStringLiteral("/theme"), skinnedWindowLayouts());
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
        "  ganjine make-demo DIR                   write the demo library and default skin to DIR"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("library"), QStringLiteral("The library folder."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("Film, Sound or Photo (subjects)."), QStringLiteral("KIND")});
    parser.addOption({QStringLiteral("authoring"), QStringLiteral("Show the authoring buttons.")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("subjects, books or make-demo"));
}

} // namespace

bool isSubcommand(int argc, char **argv)
{
    // The viewer takes options only, so any other word is a command: a mistyped one must get
    // its message without a window system, not fail to start on a machine without a display.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"--library" || argument == u"--kind") {
            ++i;
            continue;
        }
        if (!argument.startsWith(u'-') || argument == u"--help" || argument == u"-h")
            return true;
    }
    return false;
}

int run(GanjineApplication &application)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    if (parser.isSet(QStringLiteral("library")) && !QDir::setCurrent(parser.value(QStringLiteral("library"))))
        return fail(QStringLiteral("cannot enter the library folder '%1'").arg(parser.value(QStringLiteral("library"))));

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    try {
        if (command.isEmpty())
            return runViewer(application, parser.isSet(QStringLiteral("authoring")));
        if (command == u"subjects")
            return printSubjects(parser.value(QStringLiteral("kind")));
        if (command == u"books")
            return printBooks();
        if (command == u"make-demo")
            return makeDemo(positional.value(1));
    } catch (const LibraryError &failure) {
        return fail(failure.message());
    }
    return fail(QStringLiteral("unknown command '%1'; see ganjine --help").arg(command));
}

} // namespace CommandLine
