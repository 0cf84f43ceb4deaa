#include "platform/printer_job.h"

#include "platform/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/exit_signals.h"
#include "platform/write_fully.h"

namespace platform {

namespace {

PrintResult failed(std::string destination, std::string reason) {
  return PrintResult{false, std::move(destination), std::move(reason)};
}

// The program a command line starts: its first word.
std::string program_of(std::string_view command) {
  const size_t start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "|";
  const size_t end = command.find_first_of(" \t;|&<>", start);
  return std::string(command.substr(start, end == std::string_view::npos ? end : end - start));
}

// The reason a command's wait status means the job failed; "" when it
// ended well.
std::string status_reason(int status) {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status)) return "did not end normally";
  const int code = WEXITSTATUS(status);
  if (code == 0) return {};
  // The shell's own codes for a program it could not find or run.
  if (code == 127) return "command not found";
  if (code == 126) return "command cannot be run";
  return "exit status " + std::to_string(code);
}

// The whole process group of a command that the user cancelled: asked to
// end, then ended after a second, and reaped.
void end_command(pid_t pid) {
  ::kill(-pid, SIGTERM);
  for (int waited = 0; waited < 100; ++waited) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    ::usleep(10000);
  }
  ::kill(-pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// True when the user asked to cancel: Esc or Ctrl-C among the keys waiting
// (the others are dropped: the viewer is not reading them meanwhile).
bool cancel_pressed(Keyboard* keys) {
  while (keys && keys->key_ready()) {
    const BiosKey k = keys->read_key();
    if (k.ch == 27 || k.ch == 3) return true;
  }
  return false;
}

long long now_ms() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A command runs in a process group of its own, its standard input the
// report through a pipe and its output discarded (it would land on the
// viewer's screen). The report is written and the command waited for in
// steps of 50 ms, with the keyboard looked at between them, so that a
// command that never reads or never ends can be cancelled.
PrintResult command_job(std::string_view command, std::span<const uint8_t> report, Keyboard* keys,
                        const PrintWatch& watch) {
  const std::string program = program_of(command);
  // A command that ends early makes the write fail, never the program end.
  BrokenPipeIgnored pipe_signal;
  const std::string line = "{ " + std::string(command) + "\n} >/dev/null 2>&1";
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return failed(program, std::strerror(errno));
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return failed(program, std::strerror(err));
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(fds[0], 0);
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(fds[0]);
  const int out = fds[1];
  ::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) | O_NONBLOCK);

  long long progress = now_ms();
  bool told = false;
  // One step: false when the user cancelled.
  auto step = [&]() {
    if (cancel_pressed(keys)) return false;
    if (!told && watch.stalled && now_ms() - progress >= static_cast<long long>(watch.stall_ms)) {
      told = true;
      watch.stalled();
    }
    return true;
  };
  auto cancelled = [&] {
    end_command(pid);
    PrintResult r = failed(program, "cancelled");
    r.cancelled = true;
    return r;
  };

  int write_error = 0;
  size_t done = 0;
  while (done < report.size() && write_error == 0) {
    struct pollfd p {out, POLLOUT, 0};
    if (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::write(out, report.data() + done, report.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        progress = now_ms();
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        write_error = errno;
      }
    }
    if (!step()) {
      ::close(out);
      return cancelled();
    }
  }
  ::close(out);
  int status = 0;
  // A command that ends at once is seen at once; one that runs on is looked
  // at every 50 ms.
  for (useconds_t pause = 1000;; pause = pause < 50000 ? pause * 2 : 50000) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return failed(program, std::strerror(errno));
    if (!step()) return cancelled();
    ::usleep(pause);
  }
  // The command's own account comes first: it says more than a broken pipe.
  if (std::string reason = status_reason(status); !reason.empty()) return failed(program, reason);
  if (write_error == EPIPE) return failed(program, "stopped reading the report");
  if (write_error != 0) return failed(program, std::strerror(write_error));
  return PrintResult{true, program, {}};
}

PrintResult file_job(std::string_view path, std::span<const uint8_t> report, bool guard_links) {
  const std::string name(path);
  int fd = -1;
  if (guard_links) {
    // The default file in a folder that others may write to: a link that
    // someone else planted there is not followed.
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid() && st.st_uid != 0)
      return failed(name, "a symbolic link owned by another user");
    errno = 0;
    if (open_regular(name, O_WRONLY | O_CREAT | O_APPEND, true, fd) != kOk)
      return failed(name, errno != 0 ? std::strerror(errno) : "not a regular file");
  } else {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  }
  if (fd < 0) return failed(name, std::strerror(errno));
  if (!write_fully(fd, report.data(), report.size())) {
    const int err = errno;
    ::close(fd);
    return failed(name, std::strerror(err));
  }
  if (::close(fd) != 0) return failed(name, std::strerror(errno));
  return PrintResult{true, name, {}};
}

}  // namespace

PrintResult print_job(std::string_view destination, std::span<const uint8_t> report, bool guard_links, Keyboard* keys,
                      const PrintWatch& watch) {
  if (!destination.empty() && destination[0] == '|') return command_job(destination.substr(1), report, keys, watch);
  return file_job(destination, report, guard_links);
}

}  // namespace platform
