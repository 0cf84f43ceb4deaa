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
//   - The screen's form follows the terminal's size. With 25 rows or more
//     the grid is drawn whole; with 24 rows it is drawn in its 24-row form:
//     rows 1 to 23 as they are, and on the last row either grid row 24 or
//     grid row 25 (BottomRow says which), so that a message or prompt of
//     row 25 shows while it is the newer of the two. A window larger than
//     the form has it centred. A terminal with fewer rows or columns is
//     first asked to make itself 80 x 25 (once each time the display is
//     opened, and only when the terminal is an xterm-style one that may
//     answer), and the answer is waited for briefly (kResizeWaitMs). A
//     terminal still smaller than 80 x 24 then shows a message saying how
//     to get a larger window and how to leave instead (Q, Esc or Ctrl-C,
//     see leave_keys_shown()), and the grid comes back whole once the
//     terminal is large enough; other keys are read as usual meanwhile. A
//     resize or a continue after a stop redraws everything.
//   - prepare() reads, before the display is first opened, what an output
//     terminal can show (terminal_abilities.h) and says why the viewer
//     cannot draw there when it cannot; nothing is written to it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/renderer.h"
#include "platform/screen_grid.h"
#include "platform/terminal.h"

namespace platform {

// How long a small terminal is given to answer the request for 80 x 25.
inline constexpr int kResizeWaitMs = 200;
// The fewest rows of the screen's short form.
inline constexpr int kShortScreenRows = kScreenRows - 1;

// Which of the grid's rows 24 and 25 the last row of the 24-row form shows:
// row 25 while it holds anything and changed no earlier than row 24 (a
// message, a warning under a prompt, the end marker of a text), row 24 when
// row 25 is blank or row 24 changed after it. A blank row is spaces on
// black.
class BottomRow {
 public:
  // The row to show for `grid`, seen once per frame.
  int choose(const ScreenGrid& grid);
  // Forget what was seen: the next frame decides from itself alone.
  void reset() { seen_ = false; }

 private:
  std::array<Cell, kScreenColumns> row24_{}, row25_{};
  bool seen_ = false;
  int shown_ = kScreenRows - 1;
};

class Console : public ScreenGrid {
 public:
  // The terminal is not owned; null detaches.
  void attach(Terminal* terminal) { term_ = terminal; }
  Terminal* terminal() const { return term_; }

  // Reads the abilities of an attached output terminal for terminal type
  // `term` (TERM's value, "" when unset) and the locale named `locale`
  // (see locale_is_utf8), and hands them to the terminal and the
  // renderer. Returns "" when the viewer can draw there, else why not
  // (naming TERM). Without an output terminal it reads nothing.
  std::string prepare(std::string_view term, std::string_view locale);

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

  // True while the too-small message is shown instead of the grid; then Q,
  // Esc and Ctrl-C are the keys that leave (the keyboard acts on them).
  bool leave_keys_shown() const { return open_ && small_shown_; }
  // The terminal's size when the message was last drawn.
  Terminal::Size small_size() const { return small_size_; }

  // Bytes sent to the terminal so far.
  uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  void show_too_small(Terminal::Size size);
  void place_frame(Terminal::Size size);

  Terminal* term_ = nullptr;
  Renderer renderer_;
  bool open_ = false;
  bool small_shown_ = false;
  bool resize_asked_ = false;
  Terminal::Size small_size_{};
  BottomRow bottom_;
  bool break_state_ = true;
  std::string frame_;
  uint64_t bytes_sent_ = 0;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace platform
