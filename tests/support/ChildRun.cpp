/*
 * Runs a callable in a forked copy of the test process and reports how it ended. Before forking, a
 * temporary file is opened, and the child points its standard error at it. The parent waits for
 * the child, then reads the same file back from its start. The child's exit code is the callable's
 * result, or 126 when it throws.
 */
#include "support/ChildRun.h"

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryFile>

namespace {

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

ChildRun runInChild(const std::function<int()> &body, qint64 memoryLimitBytes, unsigned fenceSeconds)
{
    ChildRun run;
    QTemporaryFile errors;
    if (!errors.open())
        return run;
    // Flushed before the fork so that output still in the buffers is not copied into the child and
    // written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        ::dup2(errors.handle(), STDERR_FILENO);
        if (memoryLimitBytes > 0 && !underAddressSanitizer()) {
            const rlimit limit{rlim_t(memoryLimitBytes), rlim_t(memoryLimitBytes)};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::alarm(fenceSeconds);
        int result = 125;
        try {
            result = body();
        } catch (...) {
            // An escaping exception becomes exit code 126 instead of unwinding through the forked
            // copy of the test.
            result = 126;
        }
        // _exit runs no atexit handlers and no static destructors, so standard error is flushed by
        // hand first.
        std::fflush(stderr);
        ::_exit(result);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it. Any other failure returns the run with its
    // defaults: exited false and exitCode -1.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return run;
    }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    errors.seek(0);
    run.err = errors.readAll();
    return run;
}
