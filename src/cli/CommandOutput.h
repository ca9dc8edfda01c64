#pragma once

#include <QString>

class QTextStream;

// Where the text commands write. Records go to standard output; a failure is one line on
// standard error, "ganjine: " and the message.
namespace CommandOutput {

QTextStream &out();

// Prints the message as given and returns the exit code of a failure (1): what came from a
// library or a command line is escaped (VisibleText) where the message is made.
int fail(const QString &message);

} // namespace CommandOutput
