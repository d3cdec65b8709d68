// One thread feeds the input and reads both outputs through non-blocking pipes, so that neither
// side waits on a full pipe whatever the program writes or leaves unread.

#include "host_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A descriptor closed with its holder.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other)
    {
        reset();
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool open() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A pipe; both ends close on exec, so that only the program holds its end.
void makePipe(Fd& readEnd, Fd& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe2");
    readEnd = Fd(fds[0]);
    writeEnd = Fd(fds[1]);
}

void setNonBlocking(const Fd& fd)
{
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

// Ends the run: SIGTERM at the time limit, SIGKILL five seconds later.
class Limit
{
public:
    Limit(pid_t pid, unsigned seconds)
        : m_pid(pid),
          m_term(Clock::now() + std::chrono::seconds(seconds)),
          m_kill(m_term + std::chrono::seconds(5))
    {
    }
    // Sends what is due; how long until the next step (-1: none left).
    int check()
    {
        const Clock::time_point now = Clock::now();
        if (!m_termed && now >= m_term)
        {
            ::kill(m_pid, SIGTERM);
            m_termed = true;
        }
        if (!m_killed && now >= m_kill)
        {
            ::kill(m_pid, SIGKILL);
            m_killed = true;
        }
        if (m_killed)
            return -1;
        const Clock::time_point next = m_termed ? m_kill : m_term;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        return static_cast<int>(std::max<long long>(1, ms + 1));
    }
    bool reached() const { return m_termed; }

private:
    pid_t m_pid;
    Clock::time_point m_term, m_kill;
    bool m_termed = false, m_killed = false;
};

// Reads what is there; closes the descriptor at its end.
void drain(Fd& fd, std::string& into)
{
    char chunk[65536];
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n > 0)
        into.append(chunk, static_cast<size_t>(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
        fd.reset();
}

// SIGPIPE held back on this thread while the input is written, so that a program that stops
// reading gives EPIPE instead of ending the test; one pending at the end is taken away.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_before);
    }
    ~PipeSignalHeld()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec now{0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE)
        {
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    const sigset_t& before() const { return m_before; }

private:
    sigset_t m_before;
};

} // namespace

HostRun runHost(const std::vector<std::string>& args, const HostRunOptions& options)
{
    const std::string program = TVX_HOST_EXE;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool boundMemory = options.boundMemory && !TVX_SANITIZED;

    Fd inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (options.input)
        makePipe(inRead, inWrite);
    else
        inRead = Fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    makePipe(outRead, outWrite);
    makePipe(errRead, errWrite);
    if (!inRead.open())
        fail("/dev/null");

    const PipeSignalHeld held;
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
    {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(inRead.get(), 0);
        ::dup2(outWrite.get(), 1);
        ::dup2(errWrite.get(), 2);
        if (boundMemory)
        {
            const rlimit bound{rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &bound);
        }
        ::sigprocmask(SIG_SETMASK, &held.before(), nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    inRead.reset();
    outWrite.reset();
    errWrite.reset();
    if (inWrite.open())
        setNonBlocking(inWrite);
    setNonBlocking(outRead);
    setNonBlocking(errRead);

    HostRun run;
    Limit limit(pid, options.seconds);
    size_t written = 0;
    if (options.input && options.input->empty())
        inWrite.reset();
    while (outRead.open() || errRead.open())
    {
        pollfd fds[3];
        nfds_t n = 0;
        for (const Fd* fd : {&outRead, &errRead})
            if (fd->open())
                fds[n++] = pollfd{fd->get(), POLLIN, 0};
        if (inWrite.open())
            fds[n++] = pollfd{inWrite.get(), POLLOUT, 0};
        if (::poll(fds, n, limit.check()) < 0 && errno != EINTR)
            fail("poll");
        for (nfds_t i = 0; i < n; ++i)
        {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == outRead.get())
                drain(outRead, run.out);
            else if (fds[i].fd == errRead.get())
                drain(errRead, run.err);
            else
            {
                const std::string& input = *options.input;
                const ssize_t sent = ::write(inWrite.get(), input.data() + written,
                                             std::min<size_t>(input.size() - written, 65536));
                if (sent > 0)
                    written += static_cast<size_t>(sent);
                if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                    inWrite.reset();
            }
        }
    }
    inWrite.reset();

    // Both outputs closed: the program has ended or is about to.
    int status = 0;
    rusage usage{};
    for (;;)
    {
        const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR)
            fail("wait4");
        limit.check();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.timedOut = limit.reached();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}
