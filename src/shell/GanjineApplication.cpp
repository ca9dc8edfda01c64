#include "GanjineApplication.h"

#include <cstdio>

#include "LibraryError.h"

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
    } catch (const LibraryError &failure) {
        handleFailure(failure.message());
    } catch (const std::exception &failure) {
        handleFailure(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}
