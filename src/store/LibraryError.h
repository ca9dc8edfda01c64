#pragma once

#include <stdexcept>

#include <QString>

// The one failure type of the program's logic: it carries the message the user is shown.
class LibraryError : public std::runtime_error
{
public:
    explicit LibraryError(const QString &message)
        : std::runtime_error(message.toStdString()),
          m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
