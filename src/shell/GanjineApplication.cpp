/*
 * Stops any exception that escapes delivering a Qt event: it turns the current failure into a
 * message for the installed handler, or for stderr, and the event is then reported as not handled.
 */
#include "shell/GanjineApplication.h"

#include <cstdio>

#include "widgets/CurrentFailure.h"

GanjineApplication::GanjineApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void GanjineApplication::handleFailure(const QString &message)
{
    if (m_handler)
        m_handler(message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool GanjineApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleFailure(CurrentFailure::message(QStringLiteral("Unknown failure")));
    }
    // Reached only after a caught failure.
    return false;
}
