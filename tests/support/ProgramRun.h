#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of a built program left behind.
struct ProgramRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs program to its end, two minutes at most (it is killed then, and the run reads as a
// crash with exit code -1).
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                      const QProcessEnvironment &environment);

// This test's environment without a display, as where libraries are prepared there often is none.
QProcessEnvironment withoutDisplay();
