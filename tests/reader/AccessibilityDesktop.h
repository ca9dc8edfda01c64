#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// A desktop of the test's own for a screen reader: an X server, a session bus and the
// accessibility bus on it, started as a desktop session starts them, with a screen reader
// said to be running. Made before the application, which then connects to them; all of it
// ends with this object. Where a part cannot be started, whyNot() says which and why.
class AccessibilityDesktop
{
public:
    AccessibilityDesktop();
    ~AccessibilityDesktop();

    bool isReady() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    QString display() const { return m_display; }
    QString sessionBus() const { return m_sessionBus; }
    // Points this process at the desktop: its display, its session bus, the X platform.
    void enter() const;

private:
    // Starts program and returns the first line it prints, or an empty text after timeoutMs.
    QByteArray startAndReadLine(const QString &program, const QStringList &arguments, int timeoutMs);
    bool startAccessibilityBus();
    // Runs dbus-send on the session bus; true when it answered.
    bool sessionCall(const QStringList &arguments) const;

    std::vector<std::unique_ptr<QProcess>> m_processes;
    QString m_display;
    QString m_sessionBus;
    QString m_whyNot;
};
