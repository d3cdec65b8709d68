#pragma once

// The stand-in host program run as a user runs it, by argument vector and without a shell:
// what it printed on stdout and on stderr, its exit code and the most memory it held. A run that
// does not end within its time limit is ended (SIGTERM, then SIGKILL five seconds later).

#include <optional>
#include <string>
#include <vector>

struct HostRun
{
    int code = -1; // the exit code; -1 when a signal ended it
    bool timedOut = false;
    std::string out, err;
    long peakKiB = 0; // the most memory it held, in KiB
};

struct HostRunOptions
{
    // Fed to its standard input through a pipe, which is closed when all is written or the
    // program stops reading; without it the standard input is /dev/null.
    std::optional<std::string> input;
    unsigned seconds = 60;
    // An address space of 2 GB, so that a run that reads without bound stops there; ignored in
    // a sanitizer build, whose shadow memory alone reserves far more.
    bool boundMemory = false;
};

// Runs tvx-host with the arguments (the program's name is not one of them).
HostRun runHost(const std::vector<std::string>& args, const HostRunOptions& options = {});
