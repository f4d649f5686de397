// Running a program with an argument list: posix_spawn, optional working folder and captured output.
#include "tools/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Starts a program with this process's environment, optionally collects its two output streams,
// and waits for it to end. run_program prepares the file actions, spawns, lets drain empty the
// pipes and only then waits, because a program blocked on a full pipe would never exit. Pipe
// objects own the descriptors, so early returns close them as well.
extern char** environ;

namespace gamelayer::tools {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    // Close-on-exec keeps the original descriptors out of the program; the copies made by dup2 on
    // 1 and 2 lack the flag and stay open.
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    void close_end(int i) {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
};

// Reads both pipes until the program closes them.
void drain(Pipe& out, Pipe& err, ProgramResult& result) {
    // Both pipes are polled together, since reading one to its end first could block while the
    // program fills the other.
    pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.error};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll passes over a negative descriptor, so a finished pipe drops out; its real
                // descriptor is still closed by Pipe.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& argv, const ProgramOptions& options) {
    ProgramResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "no program to run";
        return result;
    }
    // The pointers borrow the strings of argv, and the list must end with a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    Pipe out, err;
    if (options.capture) {
        if (!out.open() || !err.open()) {
            posix_spawn_file_actions_destroy(&actions);
            result.error = std::strerror(errno);
            return result;
        }
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    }
    // The folder change happens in the new process before the program is loaded, so a relative
    // program path is resolved there.
    if (!options.workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workdir.c_str());

    pid_t pid = -1;
    const bool search = argv[0].find('/') == std::string::npos;
    // These calls return the error number instead of setting errno, hence strerror(rc) below.
    const int rc = search ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                          : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.error = argv[0] + ": " + std::strerror(rc);
        return result;
    }
    if (options.capture) {
        // This process must give up its write ends first, or drain would never see the end of the
        // streams.
        out.close_end(1);
        err.close_end(1);
        drain(out, err, result);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.started = true;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace gamelayer::tools
