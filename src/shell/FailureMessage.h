#pragma once

#include <QString>

// The text of the box that reports a failure the program cannot go on from: the failure's
// own message, the first sentence directly after it, LF CR LF CR, 55 spaces, the second.
QString composeFailureMessage(const QString &failure);
