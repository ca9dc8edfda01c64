/*
 * Starts a program with QProcess, waits for it, and collects its exit and both output streams as
 * UTF-8 text. runWithoutDisplay is the same run in the temporary folder by default, with no
 * display variables in its environment.
 */
#include "support/ProgramRun.h"

#include <QDir>

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                      const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ProgramRun result;
    // 120000 ms is the two-minute limit. On timeout the process is killed and waited for again,
    // and the result keeps its defaults.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProgramRun runWithoutDisplay(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return runProgram(program, arguments, workingDirectory.isEmpty() ? QDir::tempPath() : workingDirectory,
                      withoutDisplay());
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // QT_QPA_PLATFORM is dropped too, so the child does not inherit a platform chosen for this
    // test, such as offscreen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}
