// The page on view in the page viewer: the 20 text rows read from
// <base>.QUT, and the search image in which the term marking sets its marks.
// The citation report prints from both, so they live as long as the page.
//
// Rows and columns are counted from 1, as on the screen: row r of the page
// is drawn on screen row 3 + r, column k on screen column k.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "textbase/records.h"

namespace view {

inline constexpr int kPageRows = 20;
inline constexpr int kPageWidth = textbase::kLineWidth;          // 80
inline constexpr int kSearchImageSize = kPageRows * kPageWidth;  // 1600

// One text row: a line of <base>.QUT as read, and its line number within its
// document. `first` and `last` are kept as the record holds them (both 0 for
// an empty line). A damaged record may hold any byte there, so every reader
// goes through first_column() and last_column(), which stay within 0..80.
struct PageRow {
  std::array<char, kPageWidth> text;
  uint8_t first = 0;
  uint8_t last = 0;
  uint16_t line = 0;

  PageRow() { text.fill(' '); }

  // The last non-blank column, 0 for an empty row, never above 80.
  int last_column() const { return std::min<int>(last, kPageWidth); }
  // The first non-blank column: 0 exactly when last_column() is 0, else
  // within 1..last_column().
  int first_column() const {
    int l = last_column();
    return l == 0 ? 0 : std::clamp<int>(first, 1, l);
  }
  // The character at column k (1..80).
  char at(int k) const { return text[static_cast<size_t>(k - 1)]; }
};

struct PageBuffer {
  std::array<PageRow, kPageRows> rows;  // row r (1..20) is rows[r - 1]
  // The row that shows the cited line, 1..20; 0 when it is not on the page.
  int cited_row = 0;

  // r must be 1..20.
  PageRow& row(int r) { return rows[static_cast<size_t>(r - 1)]; }
  const PageRow& row(int r) const { return rows[static_cast<size_t>(r - 1)]; }

  // Row r takes the line record as read and its document line number.
  void set_row(int r, const textbase::LINEREC& rec, uint16_t line) {
    PageRow& row_r = row(r);
    row_r.text = rec.text;
    row_r.first = rec.first;
    row_r.last = rec.last;
    row_r.line = line;
  }
  // Row r becomes an empty row (80 spaces, line 0): a row past the end of a
  // text shorter than a page.
  void clear_row(int r) { row(r) = PageRow(); }
};

// The search image: the viewer's upper-case copy of the page, 20 rows of 80
// bytes, also one string of 1600 bytes in which row r, column k is the
// 0-based position 80 * (r - 1) + (k - 1). A byte of 128 or more (bit 7 set)
// is a mark. An image of all spaces has no marks (plain mode).
struct SearchImage {
  std::array<char, kSearchImageSize> bytes;

  SearchImage() { clear(); }
  void clear() { bytes.fill(' '); }

  static constexpr size_t index(int r, int k) {
    return static_cast<size_t>(kPageWidth * (r - 1) + (k - 1));
  }
  uint8_t at(int r, int k) const { return static_cast<uint8_t>(bytes[index(r, k)]); }
  void set(int r, int k, char c) { bytes[index(r, k)] = c; }
  bool marked(int r, int k) const { return at(r, k) >= 128; }
  // Sets bit 7 of the byte at row r, column k.
  void mark(int r, int k) { bytes[index(r, k)] = static_cast<char>(at(r, k) | 0x80); }

  // The whole image as one string, and one row of it.
  std::string_view text() const { return std::string_view(bytes.data(), bytes.size()); }
  std::string_view row_text(int r) const { return text().substr(index(r, 1), kPageWidth); }
};

}  // namespace view
