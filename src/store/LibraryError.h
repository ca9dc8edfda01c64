#pragma once

#include <stdexcept>

#include <QString>

// The one failure type of the program's logic: it carries the message the user is shown, and
// why the engine refused, so that callers tell a read-only or busy library by its code rather
// than by the engine's wording.
class LibraryError : public std::runtime_error
{
public:
    enum class Cause { Other, ReadOnly, Busy, Interrupted };

    explicit LibraryError(const QString &message, Cause cause = Cause::Other)
        : std::runtime_error(message.toStdString()),
          m_message(message),
          m_cause(cause)
    {
    }
    const QString &message() const { return m_message; }
    Cause cause() const { return m_cause; }
    // Read-only and busy are both "not now, and nothing changed" to a writer.
    bool isWriteRefusal() const { return m_cause == Cause::ReadOnly || m_cause == Cause::Busy; }

    // The cause an SQLite result code (primary or extended) stands for.
    static Cause causeOfEngineCode(int code);

private:
    QString m_message;
    Cause m_cause;
};
