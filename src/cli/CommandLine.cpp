/*
 * Parses the program's arguments with one parser that knows every option of every command, then
 * prints help, runs the named text command or opens the viewer. run builds the parser, looks up
 * the first positional word in the command table, and answers --help before it checks anything
 * else. runCommand checks the words and options against the command's entry, collects its options,
 * enters the --library folder, and only then creates the application object the command needs.
 * openViewer refuses command options, checks --design against the skinned windows, enters the
 * folder and hands over to the function the executable gave. A LibraryError thrown on either path
 * becomes a one-line failure.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

#include "cli/CommandHelp.h"
#include "cli/CommandOutput.h"
#include "cli/CommandTable.h"
#include "cli/LibraryFolder.h"
#include "cli/VisibleText.h"
#include "skin/WindowLayouts.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"

using CommandOutput::fail;
using CommandOutput::out;

namespace CommandLine {

namespace {

const QString libraryOption = QStringLiteral("library");
const QString authoringOption = QStringLiteral("authoring");
const QString designOption = QStringLiteral("design");
const QString helpOption = QStringLiteral("help");

// Text taken from the command line is escaped before it goes into any message.
QString shown(const QString &text)
{
    return VisibleText::escaped(text);
}

// The options of every command, each name once, in the order the table gives them.
QList<CommandOption> commandOptions()
{
    QList<CommandOption> options;
    QSet<QString> names;
    for (const TextCommand &command : CommandTable::commands()) {
        for (const CommandOption &option : command.options) {
            // When two commands share a name, the first in table order decides its value name, and
            // so whether the parser expects a value after it.
            if (!names.contains(option.name)) {
                names.insert(option.name);
                options.append(option);
            }
        }
    }
    return options;
}

// One parser knows every option of every command, so that an option given to a command that
// does not take it is named as such rather than as unknown. A name several commands share
// takes a value in all of them or in none.
void describe(QCommandLineParser &parser)
{
    // --help is registered here and checked in run before any command or option check.
    parser.addHelpOption();
    // The parser only records that --library was given; the folder itself is read from the raw
    // argv bytes by LibraryFolder::fromArguments, because a name that is not UTF-8 would not
    // survive this text.
    parser.addOption({libraryOption, QString(), QStringLiteral("DIR")});
    parser.addOption({authoringOption, QString()});
    parser.addOption({designOption, QString(), QStringLiteral("WINDOW")});
    for (const CommandOption &option : commandOptions()) {
        // An empty value name makes a flag; otherwise the parser expects a value, so a value
        // option given last with nothing after it is a parse error in run.
        if (option.valueName.isEmpty())
            parser.addOption({option.name, QString()});
        else
            parser.addOption({option.name, QString(), option.valueName});
    }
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
    // Any one of the three variables counts, so a set QT_QPA_PLATFORM, offscreen for instance,
    // passes without an X or Wayland session.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool takes(const TextCommand &command, const QString &option)
{
    // --library is taken only by commands that read a library; every other option, --authoring and
    // --design included, only when the command lists it.
    if (option == libraryOption)
        return command.readsLibrary;
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const CommandOption &own) { return own.name == option; });
}

// What is wrong with the words and options given to the command; empty when nothing is.
QString misuse(const TextCommand &command, const QStringList &words, const QCommandLineParser &parser)
{
    // For a command of one word given "a b", words.size() is 2 and the message names 'b', the
    // first word past the command's count.
    if (words.size() > command.words.size()) {
        if (!command.tooManyWords.isEmpty())
            return command.tooManyWords;
        return QStringLiteral("unexpected '%1' after %2; see ganjine --help")
            .arg(shown(words.at(command.words.size())), command.name);
    }
    // The first missing word is described: make-demo with no word reports "make-demo needs the
    // folder to write" followed by its usage.
    if (words.size() < command.words.size()) {
        return QStringLiteral("%1 needs %2: %3")
            .arg(command.name, command.words.at(words.size()).description, CommandHelp::usage(command));
    }
    // The program-wide options are checked first, then the command options in table order; the
    // first one given and not taken is the one reported, through the command's own refusedOption
    // format when it has one.
    QStringList options{libraryOption, authoringOption, designOption};
    for (const CommandOption &option : commandOptions())
        options << option.name;
    for (const QString &option : options) {
        if (!parser.isSet(option) || takes(command, option))
            continue;
        if (!command.refusedOption.isEmpty())
            return command.refusedOption.arg(option);
        return QStringLiteral("--%1 does not go with %2; see ganjine --help").arg(option, command.name);
    }
    return {};
}

bool enterLibraryFolder(int argc, char **argv, QString *error)
{
    const QByteArray folder = LibraryFolder::fromArguments(argc, argv);
    // The starting folder must be noted before the folder changes, or startingFolder would return
    // the library folder and paths such as --to would resolve from there.
    LibraryFolder::noteStartingFolder();
    if (LibraryPaths::enterFolder(folder))
        return true;
    *error = QStringLiteral("cannot enter the library folder '%1'").arg(VisibleText::escapedBytes(folder));
    return false;
}

int runCommand(const TextCommand &command, int &argc, char **argv, const QCommandLineParser &parser)
{
    CommandArguments arguments;
    // The first positional word is the command's name, so only what follows it counts as the
    // command's words.
    arguments.words = parser.positionalArguments().mid(1);
    if (const QString mistake = misuse(command, arguments.words, parser); !mistake.isEmpty())
        return fail(mistake);
    // Only the command's own options are collected: a flag is stored with a null value, a value
    // option with the parser's text.
    for (const CommandOption &option : command.options) {
        if (parser.isSet(option.name))
            arguments.options.insert(option.name, option.valueName.isEmpty() ? QString() : parser.value(option.name));
    }
    // The library folder is entered before the application object exists, so the command starts
    // inside it.
    if (QString error; parser.isSet(libraryOption) && !enterLibraryFolder(argc, argv, &error))
        return fail(error);
    // The application object lives until command.run returns and is destroyed on the way out.
    std::unique_ptr<QCoreApplication> application;
    if (command.drawsPictures) {
        // Drawing needs fonts, which come with the GUI module; the offscreen platform gives
        // them without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication reads QT_QPA_PLATFORM when it is built, so the variable is set before
        // this line; a value the user set is left alone.
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return command.run(arguments);
}

int openViewer(int &argc, char **argv, const QCommandLineParser &parser, const ViewerStart &start)
{
    for (const CommandOption &option : commandOptions()) {
        if (parser.isSet(option.name))
            return fail(QStringLiteral("--%1 goes with a command; see ganjine --help").arg(option.name));
    }
    QString designWindow;
    // --design needs --authoring, and its value must be one of the skinned windows' names; the
    // failure lists them all.
    if (parser.isSet(designOption)) {
        if (!parser.isSet(authoringOption))
            return fail(QStringLiteral("--design goes with --authoring; see ganjine --help"));
        designWindow = parser.value(designOption);
        QStringList windows;
        for (const WindowLayout &layout : WindowLayouts::skinnedWindows())
            windows << layout.name;
        if (!windows.contains(designWindow)) {
            return fail(QStringLiteral("--design: no window named '%1'; the windows are %2")
                            .arg(shown(designWindow), windows.join(QStringLiteral(", "))));
        }
    }
    if (QString error; parser.isSet(libraryOption) && !enterLibraryFolder(argc, argv, &error))
        return fail(error);
    // The display check comes last, after the option checks and entering the folder.
    if (!hasDisplay())
        return fail(QStringLiteral("no display: the viewer needs a graphical session (DISPLAY is not set)"));
    // designWindow stays empty when --design was not given.
    return start(argc, argv, parser.isSet(authoringOption), designWindow);
}

} // namespace

int run(int &argc, char **argv, const ViewerStart &startViewer)
{
    QCommandLineParser parser;
    describe(parser);
    // An unknown option or a value option with no value stops here with the parser's own message,
    // escaped.
    if (!parser.parse(argumentsOf(argc, argv)))
        return fail(shown(parser.errorText()));
    const QStringList positional = parser.positionalArguments();
    // Only the first positional word is looked up; a name not in the table leaves command null.
    const TextCommand *command = positional.isEmpty() ? nullptr : CommandTable::find(positional.first());
    // --help wins over every other check: "ganjine search --help" prints that command's help,
    // while "ganjine nosuch --help" prints the program help, since find returned null.
    if (parser.isSet(helpOption)) {
        out() << (command ? CommandHelp::commandHelp(*command) : CommandHelp::programHelp());
        out().flush();
        return 0;
    }
    if (!positional.isEmpty() && !command)
        return fail(QStringLiteral("unknown command '%1'; see ganjine --help").arg(shown(positional.first())));
    // A LibraryError from a command or the viewer is reported with the library folder named as the
    // user gave it.
    try {
        if (command)
            return runCommand(*command, argc, argv, parser);
        return openViewer(argc, argv, parser, startViewer);
    } catch (const LibraryError &failure) {
        return fail(LibraryFolder::shownMessage(failure.message()));
    }
}

} // namespace CommandLine
