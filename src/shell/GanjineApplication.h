#pragma once

#include <functional>

#include <QApplication>

// The application object. Windows catch what their handlers throw at each handler's edge;
// anything that still escapes an event handler ends up here, as the last net, and is handed
// to the error handler the backdrop installs.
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

private:
    FailureHandler m_handler;
};
