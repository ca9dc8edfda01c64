#pragma once

#include <QString>

// What the user is told of a failure a handler threw.
namespace CurrentFailure {

// Inside a catch block: the message of the exception being handled (a LibraryError's own
// message, any other standard exception's what()), or unknown for anything else thrown.
QString message(const QString &unknown);

} // namespace CurrentFailure
