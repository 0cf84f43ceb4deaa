// A minimal VT screen for tests: applies the subset of sequences the
// renderer sends (CUP, ED 2, SGR, the private modes, BEL, UTF-8 glyphs) to an
// 80 x 25 array of code points and attributes, so a test can check that a
// terminal would show exactly what the grid holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

struct VtCell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // ANSI colour numbers, -1 = terminal default
  bool blink = false;
  bool operator==(const VtCell&) const = default;
};

class VtScreen {
 public:
  // Applies bytes; returns false on a byte or sequence it does not know
  // (a control byte reaching the screen is such a fault).
  bool feed(std::string_view bytes);
  const VtCell& at(int x, int y) const { return cells_[(y - 1) * 80 + (x - 1)]; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool alternate() const { return alternate_; }
  int bells() const { return bells_; }

 private:
  void sgr(const std::vector<int>& p);
  std::array<VtCell, 80 * 25> cells_{};
  int x_ = 1, y_ = 1;
  int fg_ = -1, bg_ = -1;
  bool blink_ = false, alternate_ = false, autowrap_ = true;
  int bells_ = 0;
};

inline bool VtScreen::feed(std::string_view b) {
  size_t i = 0;
  while (i < b.size()) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b) {
      if (i + 1 >= b.size() || b[i + 1] != '[') return false;
      i += 2;
      bool priv = false;
      if (i < b.size() && b[i] == '?') {
        priv = true;
        ++i;
      }
      std::vector<int> p;
      int cur = -1;
      while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) {
        if (b[i] == ';') {
          p.push_back(cur);
          cur = -1;
        } else {
          cur = (cur < 0 ? 0 : cur * 10) + (b[i] - '0');
        }
        ++i;
      }
      p.push_back(cur);
      if (i >= b.size()) return false;
      char f = b[i++];
      if (priv) {
        bool set = f == 'h';
        if (f != 'h' && f != 'l') return false;
        if (p[0] == 1049) alternate_ = set;
        else if (p[0] == 7) autowrap_ = set;
        else if (p[0] != 25) return false;
      } else if (f == 'H') {
        y_ = p[0] < 1 ? 1 : p[0];
        x_ = p.size() < 2 || p[1] < 1 ? 1 : p[1];
        if (x_ > 80 || y_ > 25) return false;
      } else if (f == 'J') {
        if (p[0] != 2) return false;
        for (auto& cell : cells_) cell = VtCell{U' ', fg_, bg_, false};
      } else if (f == 'm') {
        sgr(p);
      } else {
        return false;
      }
      continue;
    }
    if (c == 7) {
      ++bells_;
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7f) return false;
    char32_t u;
    int len;
    if (c < 0x80) u = c, len = 1;
    else if ((c & 0xE0) == 0xC0) u = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0) u = c & 0x0F, len = 3;
    else return false;
    if (i + len > b.size()) return false;
    for (int k = 1; k < len; ++k) u = (u << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3F);
    i += len;
    cells_[(y_ - 1) * 80 + (x_ - 1)] = VtCell{u, fg_, bg_, blink_};
    if (x_ < 80) ++x_;
    else if (autowrap_) return false;  // the renderer never relies on wrapping
  }
  return true;
}

inline void VtScreen::sgr(const std::vector<int>& p) {
  for (int v : p) {
    if (v <= 0) fg_ = bg_ = -1, blink_ = false;
    else if (v == 5) blink_ = true;
    else if (v >= 30 && v <= 37) fg_ = v - 30;
    else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
    else if (v >= 40 && v <= 47) bg_ = v - 40;
  }
}

}  // namespace platform::testing
