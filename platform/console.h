// The viewer's screen: the 80 x 25 grid with its console operations (see
// screen_grid.h), shown on a terminal through the renderer.
//
// Contract:
//   - Every screen routine writes to the grid only (write, writeln, gotoxy,
//     wherex, wherey, clreol, clrscr, window, textcolor, textbackground,
//     textattr/set_textattr, insline, delline). Nothing reaches the
//     terminal until present().
//   - present() sends what changed since the last present, in one write,
//     followed by one BEL per tone asked for. The terminal keyboard calls
//     it before it waits for a key, so a program never calls it itself
//     except before a long computation it wants seen.
//   - Without a terminal attached (the in-process test setup) present()
//     sends nothing, tones stay counted (take_bells), and a test reads the
//     cells (cell, row_text, text_at, cursor_column/row) directly.
//   - open_display() enters the terminal (raw mode, alternate screen) and
//     makes the next present() draw the whole grid; close_display() leaves
//     it (main screen, the terminal settings found). Before open_display()
//     and after close_display() the grid is not shown: text meant for the
//     shell's screen (a syntax message, a closing report) goes through the
//     Host's out() as plain lines.
//   - A terminal smaller than 80 x 25 is first asked to make itself 80 x 25
//     (once each time the display is opened), and the answer is waited for
//     briefly (kResizeWaitMs). A terminal still too small then shows a
//     message saying how to get a larger window instead of the grid, and the
//     grid comes back whole once the terminal is large enough; keys are read
//     as usual meanwhile. A resize or a continue after a stop redraws
//     everything.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/renderer.h"
#include "platform/screen_grid.h"
#include "platform/terminal.h"

namespace platform {

// How long a small terminal is given to answer the request for 80 x 25.
inline constexpr int kResizeWaitMs = 200;

class Console : public ScreenGrid {
 public:
  // The terminal is not owned; null detaches.
  void attach(Terminal* terminal) { term_ = terminal; }
  Terminal* terminal() const { return term_; }

  void open_display();
  void close_display();
  bool display_open() const { return open_; }
  // Every way out: leaves the display if open and sets back the terminal
  // settings found, whatever changed them (the Ctrl-Break state included).
  void restore_terminal();

  void present();
  // present() at most once a frame: sooner after the last present it shows
  // nothing now, and the next present shows what was skipped. For text that
  // changes faster than a screen can show it (the names being loaded).
  void present_frame();
  // Whether present_frame() would show the screen now.
  bool frame_due() const { return std::chrono::steady_clock::now() - last_present_ >= kFrame; }
  static constexpr std::chrono::milliseconds kFrame{20};
  // A tone: BEL on the terminal at the next present.
  void beep() { bell(); }

  // The Ctrl-Break checking state: the terminal's (ISIG), or a remembered
  // flag without one.
  bool break_checking() const { return term_ ? term_->break_checking() : break_state_; }
  void set_break_checking(bool on);

  // Bytes sent to the terminal so far.
  uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  void show_too_small(Terminal::Size size);

  Terminal* term_ = nullptr;
  Renderer renderer_;
  bool open_ = false;
  bool small_shown_ = false;
  bool resize_asked_ = false;
  bool break_state_ = true;
  std::string frame_;
  uint64_t bytes_sent_ = 0;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace platform
