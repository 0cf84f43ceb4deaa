/*
 * Keeps a text screen in memory through one window, one cursor and one current attribute. Text
 * goes byte by byte through put(), which acts on four control codes and hands the rest to
 * put_glyph(); a full row or a line feed ends in line_feed(), which scrolls at the window's
 * bottom. Cells are indexed unchecked, so window() and gotoxy() refuse positions that would take
 * the cursor outside.
 */
#include "platform/screen_grid.h"

namespace platform {

void ScreenGrid::reset() {
  cells_.fill(Cell{});
  win_ = Rect{};
  cx_ = cy_ = 1;
  attr_ = kNormalAttr;
  bells_ = 0;
}

void ScreenGrid::window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  win_ = Rect{x1, y1, x2, y2};
  cx_ = x1;
  cy_ = y1;
}

void ScreenGrid::gotoxy(int x, int y) {
  // In a window starting at column 10, x = 3 is screen column 12.
  int ax = win_.x1 + x - 1, ay = win_.y1 + y - 1;
  if (x < 1 || y < 1 || ax > win_.x2 || ay > win_.y2) return;
  cx_ = ax;
  cy_ = ay;
}

void ScreenGrid::blank(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) cells_[index(x, y)] = Cell{' ', attr_};
}

void ScreenGrid::clrscr() {
  for (int y = win_.y1; y <= win_.y2; ++y) blank(win_.x1, win_.x2, y);
  cx_ = win_.x1;
  cy_ = win_.y1;
}

void ScreenGrid::clreol() { blank(cx_, win_.x2, cy_); }

void ScreenGrid::scroll_up(int top, int bottom) {
  // When top equals bottom nothing is copied and the row is just blanked, as for delline() on the
  // last row.
  for (int y = top; y < bottom; ++y)
    for (int x = win_.x1; x <= win_.x2; ++x) cells_[index(x, y)] = cells_[index(x, y + 1)];
  blank(win_.x1, win_.x2, bottom);
}

void ScreenGrid::scroll_down(int top, int bottom) {
  // Copies from the bottom up; the other way would repeat the top row all the way down.
  for (int y = bottom; y > top; --y)
    for (int x = win_.x1; x <= win_.x2; ++x) cells_[index(x, y)] = cells_[index(x, y - 1)];
  blank(win_.x1, win_.x2, top);
}

void ScreenGrid::insline() { scroll_down(cy_, win_.y2); }

void ScreenGrid::delline() { scroll_up(cy_, win_.y2); }

void ScreenGrid::textcolor(uint8_t colour) {
  if (colour > 15) colour = static_cast<uint8_t>((colour & 0x0F) | kBlink);
  // The old blink bit is dropped too: 20 gives blinking red (0x84), a later 4 steady red.
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | colour);
}

void ScreenGrid::textbackground(uint8_t colour) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void ScreenGrid::line_feed() {
  if (cy_ < win_.y2)
    ++cy_;
  else
    scroll_up(win_.y1, win_.y2);
}

void ScreenGrid::put(uint8_t ch) {
  switch (ch) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (cx_ > win_.x1) --cx_;
      return;
    case 10:
      line_feed();
      return;
    case 13:
      cx_ = win_.x1;
      return;
    default:
      put_glyph(ch);
      return;
  }
}

void ScreenGrid::put_glyph(uint8_t ch) {
  cells_[index(cx_, cy_)] = Cell{ch, attr_};
  if (cx_ < win_.x2) {
    ++cx_;
    return;
  }
  cx_ = win_.x1;
  line_feed();
}

void ScreenGrid::write(std::string_view text) {
  for (char c : text) put(static_cast<uint8_t>(c));
}

void ScreenGrid::write_glyphs(std::string_view text) {
  for (char c : text) put_glyph(static_cast<uint8_t>(c));
}

void ScreenGrid::writeln(std::string_view text) {
  write(text);
  put(13);
  put(10);
}

std::string ScreenGrid::text_at(int x, int y, int length) const {
  std::string s;
  if (y < 1 || y > kScreenRows || x < 1) return s;
  // Stops at the screen edge: 5 characters from column 78 give 3.
  for (int i = 0; i < length && x + i <= kScreenColumns; ++i) s.push_back(static_cast<char>(cells_[index(x + i, y)].ch));
  return s;
}

}  // namespace platform
