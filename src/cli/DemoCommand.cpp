/*
 * Defines make-demo, which writes the demo library into the folder given as its one word, then the
 * default skin into its theme subfolder, and prints the folder's absolute path when done.
 */
#include "cli/DemoCommand.h"

#include <QDir>
#include <QTextStream>

#include "cli/CommandOutput.h"
#include "cli/VisibleText.h"
#include "demo/DemoError.h"
#include "demo/DemoLibrary.h"
#include "skin/SkinWriter.h"
#include "skin/WindowLayouts.h"

namespace DemoCommand {

namespace {

int makeDemo(const CommandArguments &arguments)
{
    // misuse has already made sure exactly one word was given, so value(0) is that folder.
    const QString dir = arguments.words.value(0);
    try {
        DemoLibrary::write(dir);
    } catch (const DemoError &failure) {
        // A DemoError ends the command before the theme folder is made or the skin written.
        return CommandOutput::fail(VisibleText::escaped(failure.message()));
    }
    QDir().mkpath(dir + QStringLiteral("/theme"));
    SkinWriter::write(dir + QStringLiteral("/theme"), WindowLayouts::skinnedWindows());
    CommandOutput::out() << "demo library written to " << VisibleText::escaped(QDir(dir).absolutePath()) << '\n';
    CommandOutput::out().flush();
    return 0;
}

} // namespace

TextCommand command()
{
    TextCommand command;
    command.name = QStringLiteral("make-demo");
    command.words = {{QStringLiteral("DIR"), QStringLiteral("the folder to write")}};
    command.help = QStringLiteral("write the demo library and default skin to DIR");
    command.readsLibrary = false;
    // drawsPictures makes runCommand build a QGuiApplication, offscreen when no platform is set,
    // before makeDemo runs.
    command.drawsPictures = true;
    command.run = &makeDemo;
    return command;
}

} // namespace DemoCommand
