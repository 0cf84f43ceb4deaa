/*
 * Runs a program as a child process with its input and output on pipes, and gives tests the
 * folders and file helpers they need around such a run. Folder and environment options are applied
 * in the child after fork, so the test process keeps its own. TempDir and ScopedChdir undo their
 * work in their destructors; declare the TempDir first, so that the current folder is left before
 * it is removed.
 */
#include "tests/support/program_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef QUOR_BIN_DIR
#define QUOR_BIN_DIR "build/bin"
#endif

extern char** environ;

namespace testsupport {

std::string bin(const std::string& name) { return std::string(QUOR_BIN_DIR) + "/" + name; }

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  int out_pipe[2], in_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(in_pipe) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(out_pipe[1], 2);
    ::close(in_pipe[0]);
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    // The folder changes before execv, so a relative program path is looked up from options.cwd.
    // _exit skips the exit handlers and buffered output copied from the test process.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    // Removal comes first, so a name in both lists ends up set.
    for (const auto& name : options.unset_env) ::unsetenv(name.c_str());
    for (const auto& [k, v] : options.env) ::setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  // Feed standard input, then close it so the program sees its end. A
  // program that ends before reading it all (a refusal at start) closes the
  // pipe: SIGPIPE is held for these writes and taken back afterwards, so the
  // write fails instead of ending the test.
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  size_t off = 0;
  while (off < options.stdin_text.size()) {
    // A pipe may take only part of the text, so off advances by what was written; an interrupted
    // write is retried, and other failures end the feeding.
    ssize_t n = ::write(in_pipe[1], options.stdin_text.data() + off, options.stdin_text.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  ::close(in_pipe[1]);
  // The zero timeout only collects a SIGPIPE that is already pending. This must precede restoring
  // the mask, or the signal would be delivered then.
  const struct timespec no_wait {};
  while (::sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {
  }
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  RunResult r;
  char buf[65536];
  // The read gives 0 once every copy of the write end is closed, which is why the parent closed
  // its own above.
  for (;;) {
    ssize_t n = ::read(out_pipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
  }
  ::close(out_pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3, and death by signal 11 gives 139. A failed chdir shows as 126, a
  // failed execv as 127.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quor-test-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so it needs a writable buffer ending in a null.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  // Saved before the change; if the change throws, no destructor runs and the folder is still the
  // old one.
  old_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened gives an empty string, the same as an empty file; file_exists
  // tells them apart.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no set order, so sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string normalise_after(std::string text, const std::string& prefix) {
  size_t pos = 0;
  while ((pos = text.find(prefix, pos)) != std::string::npos) {
    size_t start = pos + prefix.size();
    while (start < text.size() && text[start] == ' ') ++start;
    size_t end = start;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                 text[end] == '-'))
      ++end;
    // With prefix "clock:", "clock: 12.3 seconds" becomes "clock: # seconds": the spaces stay.
    // Where no number follows, the text is left alone. The search advances by the prefix, which
    // must not be empty.
    if (end > start) text.replace(start, end - start, "#");
    pos = start;
  }
  return text;
}

}  // namespace testsupport
