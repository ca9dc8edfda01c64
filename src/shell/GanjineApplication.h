#pragma once

#include <functional>

#include <QApplication>

// The application object. Any failure that escapes an event handler ends up here and is
// handed to the error handler the backdrop installs.
class GanjineApplication : public QApplication
{
    Q_OBJECT
public:
    using FailureHandler = std::function<void(const QString &message)>;

    GanjineApplication(int &argc, char **argv);

    void setFailureHandler(FailureHandler handler) { m_handler = std::move(handler); }
    // Routes a failure to the handler; without one the message goes to the console.
    void handleFailure(const QString &message);

    bool notify(QObject *receiver, QEvent *event) override;

    // Inside a catch block: what the user is told of the exception being handled (a
    // LibraryError's own message, any other exception's what()), or unknown for anything else.
    static QString messageOfCurrentException(const QString &unknown);

private:
    FailureHandler m_handler;
};
