// The 80 x 25 text screen in memory, as the PC's video memory was: cells of
// a character byte (code page 437) and an attribute byte, with the console
// semantics of the original run-time library on top.
//
// Coordinates are 1-based. cell(), row_text() and the window corners are
// absolute screen positions; gotoxy(), wherex() and wherey() are relative to
// the current text window, exactly like the console they replace.
//
// Attribute byte: bits 0-3 foreground (0 to 15, PC colour numbers), bits 4-6
// background (0 to 7), bit 7 blink.
//
// Writing (write, writeln):
//   - each byte is stored at the cursor in the current attribute and the
//     cursor moves right; after the window's right edge it goes to column 1
//     of the next window row, and past the window's bottom row the window
//     scrolls up one row (the new bottom row blank in the current attribute).
//     So writing the bottom-right cell of a window scrolls it, as on the PC.
//   - CR (13) moves to column 1 of the window row, LF (10) down one row
//     (scrolling at the bottom) keeping the column, BS (8) one column left
//     unless at the window's left edge, BEL (7) counts a tone (take_bells).
//     Every other byte, 0 and the other control bytes included, is a glyph.
//   - writeln(text) is write(text) followed by CR LF; write_glyphs(text)
//     stores all bytes as glyphs, the four above included.
// Calls with coordinates outside the screen or window are ignored, as the
// original console ignored them: window() with a bad rectangle, gotoxy()
// outside the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Attribute bits and the PC colour numbers.
inline constexpr uint8_t kBlink = 0x80;
namespace pc_colour {
inline constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                         kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10,
                         kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}  // namespace pc_colour

// Light grey on black: the attribute of a fresh screen.
inline constexpr uint8_t kNormalAttr = 0x07;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
  bool operator==(const Cell&) const = default;
};

// Absolute corners of a text window, inclusive.
struct Rect {
  int x1 = 1, y1 = 1, x2 = kScreenColumns, y2 = kScreenRows;
  bool operator==(const Rect&) const = default;
};

class ScreenGrid {
 public:
  ScreenGrid() { reset(); }

  // Blank screen in kNormalAttr, full window, cursor at (1, 1), attribute
  // kNormalAttr: the state right after the text mode is set.
  void reset();

  // ---- The console operations.
  // Text window with absolute corners; the cursor goes to (1, 1) of it.
  void window(int x1, int y1, int x2, int y2);
  Rect current_window() const { return win_; }
  void gotoxy(int x, int y);
  int wherex() const { return cx_ - win_.x1 + 1; }
  int wherey() const { return cy_ - win_.y1 + 1; }
  // Blanks the window in the current attribute; cursor to (1, 1).
  void clrscr();
  // Blanks from the cursor to the window's right edge; the cursor stays.
  void clreol();
  // Scrolls the window rows below the cursor down (insline) or up (delline)
  // by one, with a blank row in the current attribute.
  void insline();
  void delline();
  // Foreground 0 to 15 keeping the background; a value above 15 sets the
  // blink bit with its low four bits as the colour (colour + 128 blinks).
  void textcolor(uint8_t colour);
  // Background 0 to 7 (low three bits) keeping foreground and blink.
  void textbackground(uint8_t colour);
  uint8_t textattr() const { return attr_; }
  void set_textattr(uint8_t attr) { attr_ = attr; }
  void write(std::string_view text);
  void write(char c) { write(std::string_view(&c, 1)); }
  void writeln(std::string_view text = {});
  // Stores every byte as its glyph, 7, 8, 10 and 13 included (as a write to
  // video memory would), with the same cursor movement, wrap and scroll.
  void write_glyphs(std::string_view text);

  // ---- Reading back (tests, the renderer).
  Cell cell(int x, int y) const { return cells_[index(x, y)]; }
  // The 80 characters of screen row y, or `length` of them from column x.
  std::string row_text(int y) const { return text_at(1, y, kScreenColumns); }
  std::string text_at(int x, int y, int length) const;
  const std::array<Cell, kScreenColumns * kScreenRows>& cells() const { return cells_; }
  // Absolute cursor position.
  int cursor_column() const { return cx_; }
  int cursor_row() const { return cy_; }
  // Tones asked for by BEL bytes since the last call.
  int take_bells() {
    int n = bells_;
    bells_ = 0;
    return n;
  }
  void bell() { ++bells_; }

 private:
  static int index(int x, int y) { return (y - 1) * kScreenColumns + (x - 1); }
  void put(uint8_t ch);
  void put_glyph(uint8_t ch);
  void line_feed();
  void scroll_up(int top, int bottom);
  void scroll_down(int top, int bottom);
  void blank(int x1, int x2, int y);

  std::array<Cell, kScreenColumns * kScreenRows> cells_;
  Rect win_;
  int cx_ = 1, cy_ = 1;  // absolute, always inside the window
  uint8_t attr_ = kNormalAttr;
  int bells_ = 0;
};

}  // namespace platform
