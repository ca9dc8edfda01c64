#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a program's accessibility tree as a screen reader does: over the AT-SPI bus, on a
// connection of its own, from the registry's list of applications down. The program may be
// this very process: every call waits on the event loop, so its own bridge answers meanwhile.
class ScreenReaderProbe
{
public:
    // One object of the tree, as a screen reader is told it.
    struct Node
    {
        QStringList path;      // the role names from the window down to this object
        QStringList pathNames; // the names of the same objects
        QString name;
        QString text; // the whole of its text, for an object that offers text
    };

    // Asks the session bus for the accessibility bus and connects to it.
    ScreenReaderProbe();
    ~ScreenReaderProbe();

    bool isConnected() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The bus name of the application the registry lists for the process, or an empty text.
    QString application(qint64 processId);
    // The objects of the application's showing windows, at most maxNodes of them.
    QList<Node> showingObjects(const QString &application, int maxNodes);

private:
    struct Reference
    {
        QString service;
        QString path;
    };
    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {});
    QList<Reference> children(const Reference &object);
    QString roleName(const Reference &object);
    QString name(const Reference &object);
    bool isShowing(const Reference &object);
    QString wholeText(const Reference &object);

    QDBusConnection m_bus;
    QString m_error;
};
