#pragma once
// A guard for calls that may never return: the call runs in a child process, so that a hang
// fails its test within seconds instead of blocking the whole run.
#include <sys/wait.h>
#include <unistd.h>

// True when fn returned within the time (the child's state is lost: check results again in
// the test's own process once this holds).
template <class Fn>
bool returnsWithin(unsigned seconds, Fn fn)
{
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(seconds);
        fn();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
