// Draws a ScreenGrid on a terminal. The renderer remembers the last frame
// it produced and sends only the cells that changed since then: ANSI
// cursor addressing, SGR colours (the 16 PC colours, background 0 to 7,
// blink, as far as the terminal shows them) and each character byte as its
// code page 437 glyph in the terminal's character set (UTF-8, the
// line-drawing set with ASCII, or ASCII: terminal_abilities.h), so control
// bytes in the grid show as glyphs and never act on the terminal.
//
// The renderer only builds bytes; the caller writes them (one write per
// update). It assumes the terminal was prepared with the abilities' enter
// sequence. The frame is the grid's 25 rows, or 24 of them (set_layout): in
// the 24-row form the last terminal row shows grid row 24 or grid row 25,
// as show_bottom_from() says. The frame stands `left` columns and `top`
// rows in from the terminal's top left corner (a larger window).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_grid.h"
#include "platform/terminal_abilities.h"

namespace platform {

class Renderer {
 public:
  // The xterm abilities (UTF-8, 16 colours) until set_abilities().
  Renderer();

  // The terminal the frames are for; the next update draws everything.
  void set_abilities(const TerminalAbilities& abilities);
  // Where the frame stands and how many of the grid's rows it shows (24 or
  // 25); a change makes the next update draw everything.
  void set_layout(int left, int top, int rows);
  int rows() const { return rows_; }
  // In the 24-row form: the grid row (24 or 25) shown on the last row.
  void show_bottom_from(int grid_row) { bottom_ = grid_row; }

  // Appends to `out` what turns the last frame into `grid`, cells and
  // cursor position. Nothing is appended when nothing changed. The first
  // update, and the first after invalidate(), clears the terminal and draws
  // every cell.
  void update(const ScreenGrid& grid, std::string& out);
  // Forgets the last frame: after a resize, or when the terminal's
  // contents are unknown.
  void invalidate() { valid_ = false; }

  // The xterm abilities' sequences: alternate screen, autowrap off, colours
  // reset, screen cleared; and colours reset, autowrap on, cursor shown,
  // main screen back.
  static std::string_view enter_sequence();
  static std::string_view leave_sequence();
  // The SGR sequence that selects attribute `attr` on an xterm.
  static void append_sgr(uint8_t attr, std::string& out);
  // The SGR sequence that sets only the foreground to PC colour `colour`
  // (0 to 15), for coloured lines on the shell's own screen.
  static std::string foreground_sgr(uint8_t colour);
  // The SGR sequence that puts the terminal's own colours back.
  static std::string_view colour_reset() { return "\x1b[0m"; }

  // Room kept for one piece of a frame.
  static constexpr size_t kMoveBytes = 16;    // ESC [ 1000 ; 1000 H
  static constexpr size_t kSgrBytes = 24;     // ESC [ 0 ; 97 ; 47 ; 5 m, or the 8-colour / plain forms
  static constexpr size_t kGlyphRoom = 4;     // a glyph is copied as 4 bytes, 1 to 3 of them kept
  static constexpr size_t kSwitchBytes = 8;   // the line-drawing set on or off

 private:
  struct Sgr {
    std::array<char, kSgrBytes> bytes{};
    uint8_t length = 0;
  };

  // Writes at p the cursor move to (x, y) of the frame when the terminal's
  // cursor is elsewhere; returns the end of what it wrote.
  char* move_to(int x, int y, char* p);
  char* put_glyph(uint8_t ch, char* p);

  // Each byte's glyph: its bytes, how many, and whether it is shown in the
  // terminal's line-drawing set (only where the set is switched to).
  std::array<std::array<char, kGlyphRoom>, 256> glyph_bytes_{};
  std::array<uint8_t, 256> glyph_length_{};
  std::array<bool, 256> glyph_in_set_{};
  bool switches_ = false;
  std::array<Sgr, 256> sgr_{};
  std::string set_on_, set_off_;  // the line-drawing set's switches
  int left_ = 0, top_ = 0, rows_ = kScreenRows, bottom_ = kScreenRows;

  std::array<Cell, kScreenColumns * kScreenRows> last_{};  // by frame row
  bool valid_ = false;
  int last_cursor_x_ = 0, last_cursor_y_ = 0;  // where the last frame left the cursor
  // The terminal's own state while an update is being built.
  int term_x_ = 0, term_y_ = 0;  // 0 = unknown
  int term_attr_ = -1;            // -1 = unknown
  bool term_set_ = false;         // the line-drawing set is on
};

}  // namespace platform
