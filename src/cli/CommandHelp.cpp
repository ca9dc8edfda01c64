/*
 * Builds the command line's plain-text help from the command table: one-line synopses and usages,
 * the program help that lists every command, and each command's own help with its options. Layout
 * rests on two helpers. filled packs unbreakable parts into lines of at most a given width, and
 * columns sets each description beside or under its left-hand text.
 */
#include "cli/CommandHelp.h"

#include <algorithm>
#include <utility>

#include <QList>
#include <QStringList>

#include "cli/CommandTable.h"
#include "cli/TextCommand.h"

namespace CommandHelp {

namespace {

// kLineWidth is the full width of a help line, and kIndent is the left margin of each row.
constexpr int kLineWidth = 100;
constexpr int kIndent = 2;
// Where the descriptions of the command list start, as they always have.
constexpr int kCommandColumn = 42;

const QString libraryDescription = QStringLiteral("The library folder (default: the current directory).");

// The parts of a synopsis that a line break may fall between: "[--kind KIND]" stays whole.
QStringList synopsisParts(const TextCommand &command)
{
    // The library option comes first, then the options in table order, then the command's words.
    QStringList parts{QStringLiteral("ganjine"), command.name};
    if (command.readsLibrary)
        parts << QStringLiteral("[--library DIR]");
    for (const CommandOption &option : command.options) {
        // An option with no valueName is a flag such as "[--json]"; any other takes the form
        // "[--kind KIND]".
        parts << (option.valueName.isEmpty() ? QStringLiteral("[--%1]").arg(option.name)
                                             : QStringLiteral("[--%1 %2]").arg(option.name, option.valueName));
    }
    for (const CommandWord &word : command.words)
        parts << word.name;
    return parts;
}

// Parts joined by spaces into lines of at most width, each after the first indented.
QStringList filled(const QStringList &parts, int width, int continuationIndent)
{
    QStringList lines;
    QString line;
    for (const QString &part : parts) {
        // A part that would pass width starts a new line after the continuation indent, and a part
        // longer than width sits alone and overflows. For example, with width 10 and parts "ab",
        // "cdefgh", "ij": "ab cdefgh" is 9 characters, adding " ij" would make 12, so "ij" starts
        // the next line.
        if (!line.isEmpty() && line.size() + 1 + part.size() > width) {
            lines << line;
            line = QString(continuationIndent, u' ');
        } else if (!line.isEmpty() && !line.endsWith(u' ')) {
            line += u' ';
        }
        line += part;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QStringList wrapped(const QString &text, int width)
{
    // Runs of spaces are dropped and the words are wrapped with no continuation indent.
    return filled(text.split(u' ', Qt::SkipEmptyParts), width, 0);
}

// Each row's left text at the indent, its right text from column on, beside the left when
// it fits there and below it otherwise.
QString columns(const QList<std::pair<QStringList, QString>> &rows, int column)
{
    QString text;
    for (const auto &[left, right] : rows) {
        QStringList lines;
        for (const QString &line : left)
            lines << QString(kIndent, u' ') + line;
        // Descriptions wrap to the room right of the column: in the command list that is 100 - 42
        // = 58 characters.
        const QStringList description = wrapped(right, kLineWidth - column);
        for (qsizetype i = 0; i < description.size(); ++i) {
            // Only a one-line left text with two spaces to spare shares its line with the first
            // description line. At column 42, a 40-character line is padded to 42 and followed by
            // the text, while a 41-character line pushes the description to the next line.
            if (i == 0 && lines.size() == 1 && lines.last().size() + 2 <= column)
                lines.last() = lines.last().leftJustified(column) + description.at(i);
            else
                lines << QString(column, u' ') + description.at(i);
        }
        text += lines.join(u'\n') + u'\n';
    }
    return text;
}

QStringList synopsisLines(const TextCommand &command)
{
    // Continuation lines start under the first part after the command name: for "check" that is 8
    // + 5 + 1 = 14 spaces. The width leaves room for the indent that columns adds.
    const int continuation = int(QStringLiteral("ganjine ").size() + command.name.size() + 1);
    return filled(synopsisParts(command), kLineWidth - kIndent, continuation);
}

QString optionLeft(const QString &name, const QString &valueName)
{
    return valueName.isEmpty() ? QStringLiteral("--") + name : QStringLiteral("--%1 %2").arg(name, valueName);
}

QString optionColumns(const QList<std::pair<QStringList, QString>> &rows)
{
    qsizetype widest = 0;
    for (const auto &row : rows)
        widest = std::max(widest, row.first.first().size());
    // The option column sits two spaces past the widest first line, capped at kCommandColumn. In
    // the program help the widest is "--design WINDOW" (15), giving 2 + 15 + 2 = 19.
    return columns(rows, int(std::min<qsizetype>(kIndent + widest + 2, kCommandColumn)));
}

} // namespace

QString synopsis(const TextCommand &command)
{
    // The whole synopsis on one line, without wrapping.
    return synopsisParts(command).join(u' ');
}

QString usage(const TextCommand &command)
{
    QStringList parts{QStringLiteral("ganjine"), command.name};
    // --library and any command options are both folded into a single "[options]".
    if (command.readsLibrary || !command.options.isEmpty())
        parts << QStringLiteral("[options]");
    for (const CommandWord &word : command.words)
        parts << word.name;
    return parts.join(u' ');
}

QString programHelp()
{
    // The bare viewer call is written here by hand, ahead of the table's commands.
    QList<std::pair<QStringList, QString>> commands{
        {{QStringLiteral("ganjine [--library DIR] [--authoring [--design WINDOW]]")},
         QStringLiteral("start the viewer on the library in DIR (default: the current directory)")}};
    for (const TextCommand &command : CommandTable::commands())
        commands.append({synopsisLines(command), command.help});
    const QList<std::pair<QStringList, QString>> options{
        {{QStringLiteral("-h, --help")}, QStringLiteral("This help; after a command, that command's options.")},
        {{optionLeft(QStringLiteral("library"), QStringLiteral("DIR"))}, libraryDescription},
        {{QStringLiteral("--authoring")}, QStringLiteral("Show the authoring buttons and menu (F10) (viewer).")},
        {{optionLeft(QStringLiteral("design"), QStringLiteral("WINDOW"))},
         QStringLiteral("With --authoring: open WINDOW (mainForm, pageForm1, ...) in the skin designer (viewer).")},
    };
    return QStringLiteral("Ganjine, a viewer for Persian multimedia libraries.\n\nUsage:\n")
        + columns(commands, kCommandColumn) + QStringLiteral("\nOptions:\n") + optionColumns(options)
        + QStringLiteral("\nPrinted text shows control characters as escapes (\\n, \\t, \\r, \\\\, \\xHH, \\uHHHH),\n"
                         "so every record is one line.\n");
}

QString commandHelp(const TextCommand &command)
{
    QList<std::pair<QStringList, QString>> options;
    // --library is listed first, and only for commands that read a library.
    if (command.readsLibrary)
        options.append({{optionLeft(QStringLiteral("library"), QStringLiteral("DIR"))}, libraryDescription});
    for (const CommandOption &option : command.options)
        options.append({{optionLeft(option.name, option.valueName)}, option.description});
    QString help = QStringLiteral("Usage:\n") + columns({{synopsisLines(command), command.help}}, kCommandColumn);
    // The Options section is left out when the command has no options at all.
    if (!options.isEmpty())
        help += QStringLiteral("\nOptions:\n") + optionColumns(options);
    return help;
}

} // namespace CommandHelp
