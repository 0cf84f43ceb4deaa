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
// each to a string cost more than deciding what to send. A cell is sent at
// most once in a row: a move, its colours, a switch of character set and
// its glyph.
constexpr size_t kRowBytes = kScreenColumns * (Renderer::kMoveBytes + Renderer::kSgrBytes +
                                               Renderer::kSwitchBytes + Renderer::kGlyphRoom);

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

// The SGR of an attribute on a terminal of these abilities, in the plain
// ANSI codes: bright colours as 90-97 where there are 16, as bold where
// there are 8; without colours bold for a bright foreground and reverse
// video for a coloured background.
std::string sgr_of(uint8_t attr, const TerminalAbilities& a) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  char bytes[Renderer::kSgrBytes];
  char* p = put_text("\x1b[0", bytes);
  if (a.colours >= 16) {
    *p++ = ';';
    p = put_foreground(fg, p);
    *p++ = ';';
    p = put_number(40 + kAnsiOf[bg], p);
  } else if (a.colours >= 8) {
    if (fg >= 8 && a.bold) p = put_text(";1", p);
    *p++ = ';';
    p = put_number(30 + kAnsiOf[fg & 7], p);
    *p++ = ';';
    p = put_number(40 + kAnsiOf[bg], p);
  } else {
    if (fg >= 8 && a.bold) p = put_text(";1", p);
    if (bg != 0 && a.reverse) p = put_text(";7", p);
  }
  if ((attr & kBlink) && a.blink) p = put_text(";5", p);
  *p++ = 'm';
  return std::string(bytes, static_cast<size_t>(p - bytes));
}

}  // namespace

Renderer::Renderer() { set_abilities(TerminalAbilities::xterm()); }

void Renderer::set_abilities(const TerminalAbilities& a) {
  const Cp437Utf8& utf8 = cp437_utf8_table();
  for (int b = 0; b < 256; ++b) {
    const auto i = static_cast<size_t>(b);
    const auto byte = static_cast<uint8_t>(b);
    glyph_bytes_[i] = {};
    glyph_length_[i] = 1;
    glyph_in_set_[i] = false;
    if (a.glyphs == GlyphSet::kUtf8) {
      glyph_bytes_[i] = utf8.bytes[i];
      glyph_length_[i] = utf8.length[i];
      continue;
    }
    const char letter = cp437_line_drawing(byte);
    const char shown = letter != 0 && a.glyphs == GlyphSet::kLineDrawing
                           ? a.line_drawing[static_cast<unsigned char>(letter)]
                           : 0;
    if (shown != 0) {
      glyph_bytes_[i][0] = shown;
      glyph_in_set_[i] = true;
    } else {
      glyph_bytes_[i][0] = cp437_ascii(byte);
    }
  }
  for (int attr = 0; attr < 256; ++attr) {
    const std::string s = sgr_of(static_cast<uint8_t>(attr), a);
    Sgr& e = sgr_[static_cast<size_t>(attr)];
    std::memcpy(e.bytes.data(), s.data(), s.size());
    e.length = static_cast<uint8_t>(s.size());
  }
  switches_ = a.glyphs == GlyphSet::kLineDrawing;
  set_on_ = switches_ ? a.line_drawing_on.substr(0, kSwitchBytes) : "";
  set_off_ = switches_ ? a.line_drawing_off.substr(0, kSwitchBytes) : "";
  valid_ = false;
}

void Renderer::set_layout(int left, int top, int rows) {
  rows = rows < kScreenRows ? kScreenRows - 1 : kScreenRows;
  if (left == left_ && top == top_ && rows == rows_) return;
  left_ = left;
  top_ = top;
  rows_ = rows;
  bottom_ = rows;
  valid_ = false;
}

std::string_view Renderer::enter_sequence() {
  static const std::string seq = TerminalAbilities::xterm().enter_sequence();
  return seq;
}

std::string_view Renderer::leave_sequence() {
  static const std::string seq = TerminalAbilities::xterm().leave_sequence();
  return seq;
}

void Renderer::append_sgr(uint8_t attr, std::string& out) { out += sgr_of(attr, TerminalAbilities::xterm()); }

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
  p = put_number(y + top_, p);
  *p++ = ';';
  p = put_number(x + left_, p);
  *p++ = 'H';
  term_x_ = x;
  term_y_ = y;
  return p;
}

char* Renderer::put_glyph(uint8_t ch, char* p) {
  if (switches_ && glyph_in_set_[ch] != term_set_) {
    term_set_ = glyph_in_set_[ch];
    p = put_text(term_set_ ? set_on_ : set_off_, p);
  }
  std::memcpy(p, glyph_bytes_[ch].data(), kGlyphRoom);
  return p + glyph_length_[ch];
}

void Renderer::update(const ScreenGrid& grid, std::string& out) {
  const auto& cells = grid.cells();
  bool full = !valid_;
  size_t start = out.size();
  term_x_ = term_y_ = 0;
  term_attr_ = -1;
  term_set_ = false;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    // SGR 0 gives the terminal's default colours, which need not be light
    // grey on black: every cell sets its attribute explicitly.
    if (left_ == 0 && top_ == 0) term_x_ = term_y_ = 1;
  }
  char row_bytes[kRowBytes];
  for (int y = 1; y <= rows_; ++y) {
    // The frame's row y shows grid row `from`; last_ is kept by frame row.
    const int from = y < rows_ ? y : bottom_;
    const size_t row = static_cast<size_t>(from - 1) * kScreenColumns;
    const size_t shown = static_cast<size_t>(y - 1) * kScreenColumns;
    // A row that did not change is passed over whole: most updates change
    // a few cells of a few rows.
    if (!full && std::memcmp(&cells[row], &last_[shown], kScreenColumns * sizeof(Cell)) == 0) continue;
    char* p = row_bytes;
    for (int x = 1; x <= kScreenColumns; ++x) {
      const size_t i = row + static_cast<size_t>(x - 1);
      const size_t j = shown + static_cast<size_t>(x - 1);
      if (!full && cells[i] == last_[j]) continue;
      // Bridge a short run of unchanged cells in the same colours instead of
      // moving the cursor over them.
      if (term_y_ == y && term_x_ > 0 && term_x_ < x && x - term_x_ <= kShortGap) {
        bool same = true;
        for (int g = term_x_; g < x; ++g)
          if (cells[row + static_cast<size_t>(g - 1)].attr != term_attr_) same = false;
        if (same) {
          for (int g = term_x_; g < x; ++g) p = put_glyph(cells[row + static_cast<size_t>(g - 1)].ch, p);
          term_x_ = x;
        }
      }
      p = move_to(x, y, p);
      if (cells[i].attr != term_attr_) {
        // Copied whole, as a glyph is: a fixed size copies faster.
        const Sgr& s = sgr_[cells[i].attr];
        std::memcpy(p, s.bytes.data(), kSgrBytes);
        p += s.length;
        term_attr_ = cells[i].attr;
      }
      p = put_glyph(cells[i].ch, p);
      // With autowrap off the cursor stays on the last column; call it
      // unknown there so the next cell is addressed explicitly.
      term_x_ = x < kScreenColumns ? x + 1 : 0;
      if (term_x_ == 0) term_y_ = 0;
      last_[j] = cells[i];
    }
    out.append(row_bytes, static_cast<size_t>(p - row_bytes));
  }
  // The terminal is never left in its line-drawing set between updates.
  if (term_set_) {
    out += set_off_;
    term_set_ = false;
  }
  valid_ = true;
  int cx = grid.cursor_column(), cy = grid.cursor_row() < rows_ ? grid.cursor_row() : rows_;
  bool drew = out.size() != start;
  if (drew || cx != last_cursor_x_ || cy != last_cursor_y_) {
    char move[kMoveBytes];
    out.append(move, static_cast<size_t>(move_to(cx, cy, move) - move));
    last_cursor_x_ = cx;
    last_cursor_y_ = cy;
  }
}

}  // namespace platform
