#pragma once

#include <stdexcept>

#include <QString>

// A failure of the demo generator: a file it cannot write, or content of its own that it
// cannot read. Kept apart from the library's errors, which speak of a reader's library.
class DemoError : public std::runtime_error
{
public:
    explicit DemoError(const QString &message)
        : std::runtime_error(message.toStdString()),
          m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
