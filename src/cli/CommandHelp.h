#pragma once

#include <QString>

struct TextCommand;

// The help the command line prints, made from the command table.
namespace CommandHelp {

// "ganjine search [--library DIR] [--kind book|Sound|Film|Photo] ... PHRASE"
QString synopsis(const TextCommand &command);
// Short, for a message that shows how to give what is missing: "ganjine search [options] PHRASE".
QString usage(const TextCommand &command);

// ganjine --help: the viewer, every command, the options every command shares.
QString programHelp();
// ganjine COMMAND --help: the command and each of its options.
QString commandHelp(const TextCommand &command);

} // namespace CommandHelp
