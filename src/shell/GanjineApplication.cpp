#include "shell/GanjineApplication.h"

#include <cstdio>

#include "store/LibraryError.h"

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
    } catch (const std::exception &) {
        handleFailure(messageOfCurrentException(QString()));
    }
    return false;
}

QString GanjineApplication::messageOfCurrentException(const QString &unknown)
{
    try {
        throw;
    } catch (const LibraryError &failure) {
        return failure.message();
    } catch (const std::exception &failure) {
        return QString::fromLocal8Bit(failure.what());
    } catch (...) {
        return unknown;
    }
}
