// The terminal the viewer runs on: raw mode, the alternate screen, its size,
// and putting everything back on every way out.
//
// Contract:
//   - The constructor only looks: it notes whether the input and output are
//     terminals and saves the input terminal's settings exactly as found.
//   - enter() puts an input terminal in raw mode (no echo, no line editing,
//     no signals from Ctrl-C/Ctrl-Z/Ctrl-\, no XON/XOFF, no CR/LF
//     translation, no output processing) and writes the alternate-screen
//     prelude to the output. When the input is not a terminal no raw-mode
//     call is made; the prelude is written whatever the output is.
//   - leave() writes the closing sequence (main screen, colours reset,
//     cursor shown, autowrap on) and sets back the saved settings. It is
//     idempotent, and it also runs automatically at exit() and from the
//     destructor. The other ways out (the program's stops and the signals
//     that end it) restore the terminal through the exit plan's action
//     (exit_plan.h), which calls restore_terminal_on_exit().
//   - While armed, a stop signal (SIGTSTP) restores the terminal before
//     stopping; on SIGCONT raw mode and the alternate screen come back and
//     a redraw is requested (the handlers are in exit_signals.cc).
//   - The DOS Ctrl-Break checking state is the ISIG setting of the input
//     terminal: with it on, Ctrl-C raises SIGINT, which runs the exit plan
//     and ends the program. Changing it arms the terminal as well, so the
//     settings found come back however the program ends.
//   - The restore state is process-wide: one Terminal at a time.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "platform/terminal_abilities.h"

namespace platform {

class Terminal {
 public:
  explicit Terminal(int in_fd = 0, int out_fd = 1);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool input_is_terminal() const { return in_tty_; }
  bool output_is_terminal() const { return out_tty_; }

  // The Ctrl-Break checking state (ISIG). Without an input terminal it is
  // only remembered.
  bool break_checking() const;
  void set_break_checking(bool on);

  // What the terminal can show (terminal_abilities.h): the xterm set
  // until a program hands over the abilities it read from terminfo.
  // enter() and leave(), and every way out, write its sequences.
  void set_abilities(const TerminalAbilities& abilities);
  const TerminalAbilities& abilities() const { return abilities_; }

  void enter();
  void leave();

  struct Size {
    int columns = 80, rows = 25;
  };
  // The output terminal's size; 80 x 25 when the output is not a terminal
  // (then no size check applies) or the size is unknown.
  Size size() const;

  // Becomes readable when the terminal was resized or continued after a
  // stop; -1 when the output is not a terminal. take_redraw() drains it and
  // says whether the whole screen must be drawn again.
  int redraw_fd() const;
  bool take_redraw();

  // Writes all of `bytes` to the output, in one write call when the
  // terminal takes them.
  void write(std::string_view bytes);

  // Asks the terminal to make itself `columns` x `rows` (the xterm window
  // operation CSI 8 ; rows ; columns t, which terminals that cannot do it
  // ignore) and waits up to `wait_ms` for the size to reach it, watching for
  // the resize signal and polling the size. Returns the size then.
  Size request_size(int columns, int rows, int wait_ms);

 private:
  void arm();
  void disarm();

  int in_fd_, out_fd_;
  struct termios original_ {};  // the input terminal's settings as found
  bool in_tty_ = false, out_tty_ = false;
  bool entered_ = false;
  bool armed_ = false;
  bool break_state_ = true;  // without an input terminal
  TerminalAbilities abilities_ = TerminalAbilities::xterm();
  std::string enter_seq_, leave_seq_;
};

// For the exit plan and the job-control handlers; async-signal-safe, and
// nothing happens unless a Terminal is armed.
//
// The main screen and the settings found; `discard_input` drops the keys
// typed ahead (as leave() does).
void restore_terminal_on_exit(bool discard_input);
// A stop: the terminal is given back, and what was on is remembered...
struct TerminalStop {
  bool screen = false, raw = false;
};
TerminalStop terminal_before_stop();
// ...and taken again on continuing, with a redraw requested.
void terminal_after_stop(TerminalStop stop);
// Continued after a stop not seen (SIGSTOP), or resized: a redraw.
void terminal_continued();
void terminal_resized();

}  // namespace platform
