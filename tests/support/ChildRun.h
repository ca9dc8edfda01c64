#pragma once

#include <functional>

#include <QByteArray>

// What a forked child of the test did: how it ended and what it wrote on standard error.
struct ChildRun
{
    bool exited = false; // ended by _exit rather than a signal
    int exitCode = -1;
    int signal = 0; // the signal that ended it, when one did
    QByteArray err;
};

// Runs body in a forked child of the test, which ends with body's result as its exit code.
// The child's address space is limited to memoryLimitBytes when that is not 0 (except under
// AddressSanitizer, which reserves more than any such limit); it is killed by SIGALRM after
// fenceSeconds, so a child that would hang ends as a failure instead of stalling the suite.
// Only for code that needs no threads the fork would not copy (no windows, no event loop).
ChildRun runInChild(const std::function<int()> &body, qint64 memoryLimitBytes = 0, unsigned fenceSeconds = 60);
