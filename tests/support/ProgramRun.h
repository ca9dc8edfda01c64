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

// Runs program without a display in workingDirectory, or in the temporary folder when that is
// empty: the way the text commands are run where libraries are prepared.
ProgramRun runWithoutDisplay(const QString &program, const QStringList &arguments,
                             const QString &workingDirectory = {});

// This test's environment without a display, as where libraries are prepared there often is none.
QProcessEnvironment withoutDisplay();
