#include "platform/renderer.h"

#include <cstring>
#include <type_traits>

#include "platform/cp437.h"

namespace platform {

namespace {

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(int n, std::string& out) {
  char buf[8];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out.push_back(buf[--len]);
}

// Rows of cells are compared as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

// Unchanged cells shorter than this are rewritten rather than skipped with
// a cursor move, which costs more bytes.
constexpr int kShortGap = 4;

}  // namespace

std::string_view Renderer::enter_sequence() { return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J"; }

std::string_view Renderer::leave_sequence() { return "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"; }

void Renderer::append_sgr(uint8_t attr, std::string& out) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  out += "\x1b[0;";
  append_number(fg < 8 ? 30 + kAnsiOf[fg] : 90 + kAnsiOf[fg - 8], out);
  out.push_back(';');
  append_number(40 + kAnsiOf[bg], out);
  if (attr & kBlink) out += ";5";
  out.push_back('m');
}

std::string Renderer::foreground_sgr(uint8_t colour) {
  const int fg = colour & 0x0F;
  std::string out = "\x1b[";
  append_number(fg < 8 ? 30 + kAnsiOf[fg] : 90 + kAnsiOf[fg - 8], out);
  out.push_back('m');
  return out;
}

void Renderer::move_to(int x, int y, std::string& out) {
  if (term_x_ == x && term_y_ == y) return;
  out += "\x1b[";
  append_number(y, out);
  out.push_back(';');
  append_number(x, out);
  out.push_back('H');
  term_x_ = x;
  term_y_ = y;
}

void Renderer::update(const ScreenGrid& grid, std::string& out) {
  const auto& cells = grid.cells();
  bool full = !valid_;
  size_t start = out.size();
  term_x_ = term_y_ = 0;
  term_attr_ = -1;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    // SGR 0 gives the terminal's default colours, which need not be light
    // grey on black: every cell sets its attribute explicitly.
    term_x_ = term_y_ = 1;
  }
  for (int y = 1; y <= kScreenRows; ++y) {
    // A row that did not change is passed over whole: most updates change
    // a few cells of a few rows.
    const size_t row = static_cast<size_t>(y - 1) * kScreenColumns;
    if (!full && std::memcmp(&cells[row], &last_[row], kScreenColumns * sizeof(Cell)) == 0) continue;
    for (int x = 1; x <= kScreenColumns; ++x) {
      int i = (y - 1) * kScreenColumns + (x - 1);
      if (!full && cells[i] == last_[i]) continue;
      // Bridge a short run of unchanged cells in the same colours instead of
      // moving the cursor over them.
      if (term_y_ == y && term_x_ > 0 && term_x_ < x && x - term_x_ <= kShortGap) {
        bool same = true;
        for (int g = term_x_; g < x; ++g)
          if (cells[(y - 1) * kScreenColumns + (g - 1)].attr != term_attr_) same = false;
        if (same) {
          for (int g = term_x_; g < x; ++g) out += cp437_utf8(cells[(y - 1) * kScreenColumns + (g - 1)].ch);
          term_x_ = x;
        }
      }
      move_to(x, y, out);
      if (cells[i].attr != term_attr_) {
        append_sgr(cells[i].attr, out);
        term_attr_ = cells[i].attr;
      }
      out += cp437_utf8(cells[i].ch);
      // With autowrap off the cursor stays on the last column; call it
      // unknown there so the next cell is addressed explicitly.
      term_x_ = x < kScreenColumns ? x + 1 : 0;
      if (term_x_ == 0) term_y_ = 0;
      last_[i] = cells[i];
    }
  }
  valid_ = true;
  int cx = grid.cursor_column(), cy = grid.cursor_row();
  bool drew = out.size() != start;
  if (drew || cx != last_cursor_x_ || cy != last_cursor_y_) {
    move_to(cx, cy, out);
    last_cursor_x_ = cx;
    last_cursor_y_ = cy;
  }
}

}  // namespace platform
