// Real-terminal tests under tmux. Each Session is a private tmux server (its
// own -L socket in its own temporary folder, no user configuration, UTF-8
// forced) with one window of a
// fixed size whose pane runs one command. Tests type into it with
// send_keys/send_text/send_bytes and read it back with capture(), and they
// wait only by polling the pane (wait_for), never with a fixed sleep.
//
// The pane stays after its command ends (remain-on-exit), so a test can
// still read the last screen.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tmuxtest {

// The tmux program, or "" when it is not installed (tests then skip).
std::string tmux_path();

// Row y (1-based) of a captured screen; "" past its last row.
std::string row_of(const std::string& screen, int y);
// Every row of a captured screen, top first.
std::vector<std::string> rows_of(const std::string& screen);

struct SessionOptions {
  int columns = 80, rows = 25;
  std::string cwd;                           // empty: the current folder
  std::map<std::string, std::string> env;    // extra environment of the command
};

class Session {
 public:
  // Starts the server and runs `command` (a shell command line, /bin/sh)
  // in the pane, in the C.UTF-8 locale.
  explicit Session(const std::string& command, const SessionOptions& options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Keys by tmux name, one key each: "a", "Enter", "Escape", "F1", "S-F1",
  // "C-Left", "M-a", "BTab", "PPage", "IC", "DC", "C-Space", ...
  void send_keys(const std::vector<std::string>& keys) const;
  // Text typed literally, character by character.
  void send_text(std::string_view text) const;
  // Raw bytes, as a terminal would send them.
  void send_bytes(std::string_view bytes) const;

  // The pane's screen, one line per row (trailing spaces trimmed by tmux);
  // with `colours`, the SGR sequences of the cells as well.
  std::string capture(bool colours = false) const;
  // Polls the pane every few milliseconds until `done` holds for a capture
  // that is still the same one poll later (a whole frame, not one being
  // drawn), or the time is up; false on time-out. `last` gets the last capture.
  bool wait_for(const std::function<bool(const std::string&)>& done, std::string* last = nullptr,
                bool colours = false, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool wait_for_text(std::string_view text, std::string* last = nullptr,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // A tmux format of the pane, such as "#{alternate_on}" or "#{pane_pid}".
  std::string format(std::string_view fmt) const;
  bool alternate_screen() const { return format("#{alternate_on}") == "1"; }
  bool pane_dead() const { return format("#{pane_dead}") == "1"; }
  void resize(int columns, int rows) const;

  // Runs a tmux command against this server; returns its output.
  std::string tmux(const std::vector<std::string>& args) const;

 private:
  std::string socket_, config_dir_, config_;
};

}  // namespace tmuxtest
