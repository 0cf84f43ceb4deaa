/*
 * Drives a private tmux server by running the tmux program once for each action. The constructor
 * makes a temporary folder, writes the configuration there and starts a detached session named
 * "t", which the later commands target. Keys, captures, formats and resizes all go through
 * Session::tmux(), which adds the same socket, configuration and environment each time. Waiting is
 * repeated capturing, and the row helpers cut a captured screen into lines.
 */
#include "tests/tmux/tmux_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/program_run.h"

namespace tmuxtest {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The server's socket lives in the session's own folder (TMUX_TMPDIR), so
// it goes when the session does.
testsupport::RunOptions tmux_env(const std::string& folder) {
  testsupport::RunOptions o;
  // Without these variables a test run from inside tmux does not pass its own session and pane on
  // to the client.
  o.unset_env = {"TMUX", "TMUX_PANE"};
  o.env = {{"LC_ALL", "C.UTF-8"}, {"LANG", "C.UTF-8"}, {"TMUX_TMPDIR", folder}};
  return o;
}

std::string hex_of(unsigned char c) {
  // Two hex digits and the terminating NUL fit; the unsigned parameter keeps a byte such as 0xe9
  // from being sign-extended to ffffffe9.
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02x", c);
  return buf;
}

}  // namespace

std::string tmux_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/tmux";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // After the last entry this passes dirs.size() and ends the loop: for "/usr/bin:/bin" (13
    // characters) start goes 0, 9, 14.
    start = end + 1;
  }
  return "";
}

Session::Session(const std::string& command, const SessionOptions& options) {
  static std::atomic<int> counter{0};
  // The pid separates test processes running at once, the counter the sessions within one process.
  socket_ = "quor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  char tmpl[] = "/tmp/quor-tmux-XXXXXX";
  // mkdtemp writes the final name over the X's, so tmpl has to be a writable array.
  if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
  config_dir_ = tmpl;
  config_ = config_dir_ + "/tmux.conf";
  // Must be written before the first tmux call, because tmux reads the -f file only when the
  // server starts.
  testsupport::write_file(config_,
                          "set -g status off\n"
                          "set -g remain-on-exit on\n"
                          "set -g default-shell /bin/sh\n"
                          "set -g default-terminal tmux-256color\n"
                          "set -s escape-time 0\n"
                          "set -g history-limit 100\n");
  std::vector<std::string> args = {"new-session", "-d", "-s", "t", "-x", std::to_string(options.columns),
                                   "-y", std::to_string(options.rows)};
  if (!options.cwd.empty()) {
    args.push_back("-c");
    args.push_back(options.cwd);
  }
  std::map<std::string, std::string> env = {{"LC_ALL", "C.UTF-8"}, {"LANG", "C.UTF-8"}};
  // Assigning by key lets a caller replace the locale defaults, and leaves one -e per name.
  for (const auto& [k, v] : options.env) env[k] = v;
  for (const auto& [k, v] : env) {
    args.push_back("-e");
    args.push_back(k + "=" + v);
  }
  args.push_back(command);
  tmux(args);
}

Session::~Session() {
  // Has to come before the folder is removed: the client reaches the server through the socket in
  // it.
  tmux({"kill-server"});
  std::error_code ec;
  // The error_code overload reports a failed removal in ec instead of throwing out of the
  // destructor.
  std::filesystem::remove_all(config_dir_, ec);
}

std::string Session::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> all = {"-u", "-L", socket_, "-f", config_};
  all.insert(all.end(), args.begin(), args.end());
  return testsupport::run_program(tmux_path(), all, tmux_env(config_dir_)).output;
}

void Session::send_keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

void Session::send_text(std::string_view text) const {
  // With -l the word "Enter" is typed as five letters, not pressed as a key.
  tmux({"send-keys", "-t", "t", "-l", std::string(text)});
}

void Session::send_bytes(std::string_view bytes) const {
  std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
  // One argument per byte: ESC [ becomes "1b" "5b".
  for (char c : bytes) args.push_back(hex_of(static_cast<unsigned char>(c)));
  tmux(args);
}

std::string Session::capture(bool colours) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
  if (colours) args.push_back("-e");
  return tmux(args);
}

bool Session::wait_for(const std::function<bool(const std::string&)>& done, std::string* last, bool colours,
                       std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string screen = capture(colours);
    if (done(screen)) {
      // The program may be half-way through drawing (tmux takes a frame in
      // pieces): answer only with a screen that stays the same one poll
      // later, so a test reads whole frames.
      std::this_thread::sleep_for(kPollInterval);
      std::string again = capture(colours);
      if (again == screen || std::chrono::steady_clock::now() >= deadline) {
        if (last) *last = again;
        // Asked again because after the deadline `again` may differ from `screen`, and because a
        // predicate may look at more than the text, such as pane_dead().
        if (done(again)) return true;
      }
      continue;
    }
    // Tested after the capture, so even a zero timeout looks at the pane once.
    if (std::chrono::steady_clock::now() >= deadline) {
      if (last) *last = screen;
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool Session::wait_for_text(std::string_view text, std::string* last, std::chrono::milliseconds timeout) const {
  return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; }, last, false, timeout);
}

std::string Session::format(std::string_view fmt) const {
  std::string out = tmux({"display-message", "-p", "-t", "t", std::string(fmt)});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // The line end is gone by now, which the comparisons with "1" in alternate_screen() and
  // pane_dead() rely on.
  return out;
}

void Session::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string row_of(const std::string& screen, int y) {
  size_t from = 0;
  for (int i = 1; i < y; ++i) {
    from = screen.find('\n', from);
    if (from == std::string::npos) return {};
    ++from;
  }
  // On a last row without a newline, find gives npos and substr stops at the end of the text. For
  // "a\nb\n" and y = 2, from is 2 and the length 1, giving "b".
  return screen.substr(from, screen.find('\n', from) - from);
}

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  // A final newline adds no empty row, and screen row y is at index y - 1.
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

}  // namespace tmuxtest
