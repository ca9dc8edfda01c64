#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 of a file's bytes, to show a file unchanged; empty when it cannot be read.
QByteArray fileChecksum(const QString &path);
