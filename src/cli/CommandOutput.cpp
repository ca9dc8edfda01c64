#include "cli/CommandOutput.h"

#include <QTextStream>

namespace CommandOutput {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &message)
{
    // Whatever the command printed comes first, as it would on a terminal.
    out().flush();
    QTextStream(stderr) << "ganjine: " << message << Qt::endl;
    return 1;
}

} // namespace CommandOutput
