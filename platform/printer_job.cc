#include "platform/printer_job.h"

#include "platform/posix_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

PrintResult command_job(std::string_view command, std::span<const uint8_t> report) {
  const std::string program = program_of(command);
  // A command that ends early makes the write fail, never the program end.
  BrokenPipeIgnored pipe_signal;
  const std::string line = "{ " + std::string(command) + "\n} >/dev/null 2>&1";
  FILE* p = ::popen(line.c_str(), "w");
  if (!p) return failed(program, std::strerror(errno));
  int write_error = 0;
  if (std::fwrite(report.data(), 1, report.size(), p) != report.size() || std::fflush(p) != 0) write_error = errno;
  const int status = ::pclose(p);
  if (status == -1) return failed(program, std::strerror(errno));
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

PrintResult print_job(std::string_view destination, std::span<const uint8_t> report, bool guard_links) {
  if (!destination.empty() && destination[0] == '|') return command_job(destination.substr(1), report);
  return file_job(destination, report, guard_links);
}

}  // namespace platform
