/*
 * Checks the command table against the built program: the table's own consistency is checked
 * directly, then the binary is run without a display to check the top-level help, each command's
 * help and what each command refuses. The helpers in the anonymous namespace work out the expected
 * answers from the table itself: which options a command takes, every option name, which options
 * need a value, and placeholder words. This lets the data-driven tests grow with the table. Rows
 * carry pointers to table entries, which is why the pointer type is declared as a metatype.
 */
#include <algorithm>

#include <QHash>
#include <QProcess>
#include <QTest>

#include "cli/CommandTable.h"
#include "support/ProgramRun.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(const TextCommand *)

namespace {

ProgramRun run(const QStringList &arguments)
{
    return runWithoutDisplay(QStringLiteral(GANJINE_BINARY), arguments);
}

bool takes(const TextCommand &command, const QString &option)
{
    // --library never comes from a command's option list; whether a command takes it is read from
    // its readsLibrary flag.
    if (option == u"library")
        return command.readsLibrary;
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const CommandOption &own) { return own.name == option; });
}

// Every option name of the program, --library and --authoring included.
QStringList allOptions()
{
    QStringList names{u"library"_s, u"authoring"_s};
    for (const TextCommand &command : CommandTable::commands()) {
        for (const CommandOption &option : command.options) {
            // Each name is kept once even when several commands share it, so the data functions
            // add one row per distinct option.
            if (!names.contains(option.name))
                names << option.name;
        }
    }
    return names;
}

bool takesValue(const QString &option)
{
    // The first command that declares the option decides the answer; namesAreUniqueAndOptionsAgree
    // makes sure every other command agrees. A name no command declares, --authoring among them,
    // gives false.
    if (option == u"library")
        return true;
    for (const TextCommand &command : CommandTable::commands()) {
        for (const CommandOption &own : command.options) {
            if (own.name == option)
                return !own.valueName.isEmpty();
        }
    }
    return false;
}

// A command word: the table's placeholder made into a real one.
QStringList wordsOf(const TextCommand &command)
{
    QStringList words;
    for (const CommandWord &word : command.words)
        words << (word.name == u"DIR" ? u"/nonexistent/ganjine-demo"_s : u"x"_s);
    return words;
}

void addRowForEachCommand()
{
    QTest::addColumn<const TextCommand *>("command");
    for (const TextCommand &command : CommandTable::commands())
        QTest::newRow(qPrintable(command.name)) << &command;
}

} // namespace

// The command table as the built program answers from it: every command it holds is listed,
// described and guarded, so a command that joins the table gets all of that by being there.
class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAreUniqueAndOptionsAgree();
    void programHelpListsEveryCommand();
    void commandHelp_data();
    void commandHelp();
    void refusesWhatItDoesNotTake_data();
    void refusesWhatItDoesNotTake();
};

void TestCommandTable::initTestCase()
{
    // The binary path is the failure message, so a missing build names the file it looked for.
    QVERIFY2(QFile::exists(QStringLiteral(GANJINE_BINARY)), GANJINE_BINARY);
    QVERIFY(!CommandTable::commands().isEmpty());
}

// The command line reads every command's options with one parser: a name two commands share
// must take a value in both or in neither.
void TestCommandTable::namesAreUniqueAndOptionsAgree()
{
    // The global options are seeded first, so a command that redefines --library, --authoring or
    // --help with the other arity fails here.
    QHash<QString, bool> takesValue{{u"library"_s, true}, {u"authoring"_s, false}, {u"help"_s, false}};
    QStringList names;
    for (const TextCommand &command : CommandTable::commands()) {
        QVERIFY2(!names.contains(command.name), qPrintable(command.name));
        names << command.name;
        QVERIFY2(command.run, qPrintable(command.name));
        QVERIFY2(!command.help.isEmpty(), qPrintable(command.name));
        // find must return the very entry being iterated, not an equal one elsewhere.
        QCOMPARE(CommandTable::find(command.name), &command);
        for (const CommandOption &option : command.options) {
            const bool value = !option.valueName.isEmpty();
            // On a name's first sighting, value() falls back to this option's own answer, so the
            // check only bites on a repeat. For example, --to with a value in one command and
            // without one in another compares true with false.
            QVERIFY2(takesValue.value(option.name, value) == value, qPrintable(command.name + u" --"_s + option.name));
            takesValue.insert(option.name, value);
        }
    }
    // An unknown command name yields nullptr.
    QCOMPARE(CommandTable::find(u"viewer"_s), nullptr);
}

void TestCommandTable::programHelpListsEveryCommand()
{
    const ProgramRun result = run({u"--help"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    const QStringList lines = result.out.split(u'\n');
    for (const TextCommand &command : CommandTable::commands()) {
        const auto listed = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
            // The trailing space stops a command name from matching as the prefix of a longer one.
            return line.startsWith(u"  ganjine "_s + command.name + u' ');
        });
        QVERIFY2(listed != lines.end(), qPrintable(command.name));
        // Only the first three space-separated words of the help text are looked for, anywhere in
        // the output.
        QVERIFY2(result.out.contains(command.help.section(u' ', 0, 2)), qPrintable(command.name));
    }
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 100, qPrintable(line));
}

void TestCommandTable::commandHelp_data()
{
    addRowForEachCommand();
}

// Its own help names the command and the options it takes, and no option it refuses.
void TestCommandTable::commandHelp()
{
    QFETCH(const TextCommand *, command);

    const ProgramRun result = run({command->name, u"--help"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    QVERIFY2(result.out.contains(u"ganjine "_s + command->name), qPrintable(result.out));
    for (const QString &option : allOptions()) {
        const bool listed = result.out.contains(u"--"_s + option + u' ') || result.out.contains(u"--"_s + option + u']')
            || result.out.contains(u"--"_s + option + u'\n');
        QVERIFY2(listed == takes(*command, option), qPrintable(option + u":\n"_s + result.out));
    }
}

void TestCommandTable::refusesWhatItDoesNotTake_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    for (const TextCommand &command : CommandTable::commands()) {
        const QStringList words = wordsOf(command);
        for (const QString &option : allOptions()) {
            if (takes(command, option))
                continue;
            // Command, its placeholder words, then the refused option. A "1" is added when the
            // option takes a value, so the refusal can only come from the option itself.
            QStringList arguments = QStringList{command.name} + words + QStringList{u"--"_s + option};
            if (takesValue(option))
                arguments << u"1"_s;
            QTest::addRow("%s --%s", qPrintable(command.name), qPrintable(option)) << arguments << u"--"_s + option;
        }
        // The empty message matches any text, so this row checks only the shape of the error.
        QTest::addRow("%s with a word too many", qPrintable(command.name))
            << QStringList{command.name} + words + QStringList{u"extra"_s} << QString();
        // Only commands with words get this row; it expects "<name> needs " and the first word's
        // description.
        if (!command.words.isEmpty()) {
            QTest::addRow("%s without its words", qPrintable(command.name))
                << QStringList{command.name} << command.name + u" needs "_s + command.words.first().description;
        }
    }
}

void TestCommandTable::refusesWhatItDoesNotTake()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const ProgramRun result = run(arguments);
    // A crash must not pass for a refusal: the process exits normally with code 1, prints nothing
    // on stdout, and prints exactly one line on stderr starting with "ganjine: ".
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(u"ganjine: "_s), qPrintable(result.err));
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestCommandTable)
#include "TestCommandTable.moc"
