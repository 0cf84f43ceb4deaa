// Draws a ScreenGrid on a VT/xterm terminal. The renderer remembers the
// last frame it produced and sends only the cells that changed since then:
// cursor addressing, SGR colours (the 16 PC colours, background 0 to 7,
// blink) and each character byte as the UTF-8 of its code page 437 glyph,
// so control bytes in the grid show as glyphs and never act on the terminal.
//
// The renderer only builds bytes; the caller writes them (one write per
// update). It assumes the terminal was prepared with enter_sequence() and
// is at least 80 x 25; the grid is drawn at the top left.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_grid.h"

namespace platform {

class Renderer {
 public:
  // Appends to `out` what turns the last frame into `grid`, cells and
  // cursor position. Nothing is appended when nothing changed. The first
  // update, and the first after invalidate(), clears the terminal and draws
  // every cell.
  void update(const ScreenGrid& grid, std::string& out);
  // Forgets the last frame: after a resize, or when the terminal's
  // contents are unknown.
  void invalidate() { valid_ = false; }

  // Alternate screen, autowrap off, colours reset, screen cleared.
  static std::string_view enter_sequence();
  // Colours reset, autowrap on, cursor shown, main screen back.
  static std::string_view leave_sequence();
  // The SGR sequence that selects attribute `attr`.
  static void append_sgr(uint8_t attr, std::string& out);
  // The SGR sequence that sets only the foreground to PC colour `colour`
  // (0 to 15), for coloured lines on the shell's own screen.
  static std::string foreground_sgr(uint8_t colour);
  // The SGR sequence that puts the terminal's own colours back.
  static std::string_view colour_reset() { return "\x1b[0m"; }

 private:
  // Writes at p the cursor move to (x, y) when the terminal's cursor is
  // elsewhere; returns the end of what it wrote.
  char* move_to(int x, int y, char* p);

  std::array<Cell, kScreenColumns * kScreenRows> last_{};
  bool valid_ = false;
  int last_cursor_x_ = 0, last_cursor_y_ = 0;  // where the last frame left the cursor
  // The terminal's own state while an update is being built.
  int term_x_ = 0, term_y_ = 0;  // 0 = unknown
  int term_attr_ = -1;            // -1 = unknown
};

}  // namespace platform
