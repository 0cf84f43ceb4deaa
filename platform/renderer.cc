#include "platform/renderer.h"

#include <cstring>
#include <type_traits>

#include "platform/cp437.h"

namespace platform {

namespace {

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rows of cells are compared as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

// Unchanged cells shorter than this are rewritten rather than skipped with
// a cursor move, which costs more bytes.
constexpr int kShortGap = 4;

// An update is written through a pointer into room made for one row at a
// time: a frame is thousands of pieces of one to a dozen bytes, and adding
// each to a string cost more than deciding what to send.
constexpr size_t kMoveBytes = 8;   // ESC [ 25 ; 80 H
constexpr size_t kSgrBytes = 12;   // ESC [ 0 ; 97 ; 47 ; 5 m
constexpr size_t kGlyphRoom = 4;   // a glyph is copied as 4 bytes, 1 to 3 of them kept
// A cell is sent at most once in a row: a move, its colours and its glyph.
constexpr size_t kRowBytes = kScreenColumns * (kMoveBytes + kSgrBytes + kGlyphRoom);

char* put_number(int n, char* p) {
  char digits[8];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) *p++ = digits[--len];
  return p;
}

char* put_text(std::string_view text, char* p) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

char* put_foreground(int fg, char* p) { return put_number(fg < 8 ? 30 + kAnsiOf[fg] : 90 + kAnsiOf[fg - 8], p); }

char* put_sgr(uint8_t attr, char* p) {
  p = put_text("\x1b[0;", p);
  p = put_foreground(attr & 0x0F, p);
  *p++ = ';';
  p = put_number(40 + kAnsiOf[(attr >> 4) & 0x07], p);
  if (attr & kBlink) p = put_text(";5", p);
  *p++ = 'm';
  return p;
}

char* put_glyph(const Cp437Utf8& glyphs, uint8_t b, char* p) {
  std::memcpy(p, glyphs.bytes[b].data(), kGlyphRoom);
  return p + glyphs.length[b];
}

}  // namespace

std::string_view Renderer::enter_sequence() { return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J"; }

std::string_view Renderer::leave_sequence() { return "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"; }

void Renderer::append_sgr(uint8_t attr, std::string& out) {
  char bytes[kSgrBytes];
  out.append(bytes, static_cast<size_t>(put_sgr(attr, bytes) - bytes));
}

std::string Renderer::foreground_sgr(uint8_t colour) {
  char bytes[kSgrBytes];
  char* p = put_text("\x1b[", bytes);
  p = put_foreground(colour & 0x0F, p);
  *p++ = 'm';
  return std::string(bytes, static_cast<size_t>(p - bytes));
}

char* Renderer::move_to(int x, int y, char* p) {
  if (term_x_ == x && term_y_ == y) return p;
  p = put_text("\x1b[", p);
  p = put_number(y, p);
  *p++ = ';';
  p = put_number(x, p);
  *p++ = 'H';
  term_x_ = x;
  term_y_ = y;
  return p;
}

void Renderer::update(const ScreenGrid& grid, std::string& out) {
  const auto& cells = grid.cells();
  const Cp437Utf8& glyphs = cp437_utf8_table();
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
  char row_bytes[kRowBytes];
  for (int y = 1; y <= kScreenRows; ++y) {
    // A row that did not change is passed over whole: most updates change
    // a few cells of a few rows.
    const size_t row = static_cast<size_t>(y - 1) * kScreenColumns;
    if (!full && std::memcmp(&cells[row], &last_[row], kScreenColumns * sizeof(Cell)) == 0) continue;
    char* p = row_bytes;
    for (int x = 1; x <= kScreenColumns; ++x) {
      const size_t i = row + static_cast<size_t>(x - 1);
      if (!full && cells[i] == last_[i]) continue;
      // Bridge a short run of unchanged cells in the same colours instead of
      // moving the cursor over them.
      if (term_y_ == y && term_x_ > 0 && term_x_ < x && x - term_x_ <= kShortGap) {
        bool same = true;
        for (int g = term_x_; g < x; ++g)
          if (cells[row + static_cast<size_t>(g - 1)].attr != term_attr_) same = false;
        if (same) {
          for (int g = term_x_; g < x; ++g) p = put_glyph(glyphs, cells[row + static_cast<size_t>(g - 1)].ch, p);
          term_x_ = x;
        }
      }
      p = move_to(x, y, p);
      if (cells[i].attr != term_attr_) {
        p = put_sgr(cells[i].attr, p);
        term_attr_ = cells[i].attr;
      }
      p = put_glyph(glyphs, cells[i].ch, p);
      // With autowrap off the cursor stays on the last column; call it
      // unknown there so the next cell is addressed explicitly.
      term_x_ = x < kScreenColumns ? x + 1 : 0;
      if (term_x_ == 0) term_y_ = 0;
      last_[i] = cells[i];
    }
    out.append(row_bytes, static_cast<size_t>(p - row_bytes));
  }
  valid_ = true;
  int cx = grid.cursor_column(), cy = grid.cursor_row();
  bool drew = out.size() != start;
  if (drew || cx != last_cursor_x_ || cy != last_cursor_y_) {
    char move[kMoveBytes];
    out.append(move, static_cast<size_t>(move_to(cx, cy, move) - move));
    last_cursor_x_ = cx;
    last_cursor_y_ = cy;
  }
}

}  // namespace platform
