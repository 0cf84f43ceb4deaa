#include "platform/console.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

bool row_blank(const ScreenGrid& grid, int y) {
  for (int x = 1; x <= kScreenColumns; ++x) {
    const Cell c = grid.cell(x, y);
    if ((c.ch != ' ' && c.ch != 0 && c.ch != 255) || (c.attr & 0x70) != 0) return false;
  }
  return true;
}

bool row_same(const ScreenGrid& grid, int y, const std::array<Cell, kScreenColumns>& seen) {
  const Cell* row = &grid.cells()[static_cast<size_t>(y - 1) * kScreenColumns];
  return std::memcmp(row, seen.data(), sizeof seen) == 0;
}

void keep_row(const ScreenGrid& grid, int y, std::array<Cell, kScreenColumns>& seen) {
  const Cell* row = &grid.cells()[static_cast<size_t>(y - 1) * kScreenColumns];
  std::memcpy(seen.data(), row, sizeof seen);
}

}  // namespace

int BottomRow::choose(const ScreenGrid& grid) {
  constexpr int kPromptRow = kScreenRows - 1, kMessageRow = kScreenRows;
  const bool changed24 = !seen_ || !row_same(grid, kPromptRow, row24_);
  const bool changed25 = !seen_ || !row_same(grid, kMessageRow, row25_);
  if (row_blank(grid, kMessageRow))
    shown_ = kPromptRow;
  else if (row_blank(grid, kPromptRow) || changed25)
    shown_ = kMessageRow;
  else if (changed24)
    shown_ = kPromptRow;
  keep_row(grid, kPromptRow, row24_);
  keep_row(grid, kMessageRow, row25_);
  seen_ = true;
  return shown_;
}

std::string Console::prepare(std::string_view term, std::string_view locale) {
  if (!term_ || !term_->output_is_terminal()) return "";
  AbilitiesRead read = read_terminal_abilities(term, locale_is_utf8(locale));
  if (!read.refusal.empty()) return read.refusal;
  term_->set_abilities(read.abilities);
  renderer_.set_abilities(read.abilities);
  return "";
}

void Console::open_display() {
  if (!term_ || open_) return;
  term_->enter();
  term_->take_redraw();
  renderer_.invalidate();
  bottom_.reset();
  small_shown_ = false;
  resize_asked_ = false;
  open_ = true;
}

void Console::close_display() {
  if (!term_ || !open_) return;
  open_ = false;
  term_->leave();
}

void Console::restore_terminal() {
  // Unlike close_display(), this calls leave() even with the display closed, because
  // set_break_checking() reaches the terminal without open_display().
  open_ = false;
  if (term_) term_->leave();
}

void Console::set_break_checking(bool on) {
  break_state_ = on;
  if (term_) term_->set_break_checking(on);
}

void Console::show_too_small(Terminal::Size size) {
  // Words laid out in lines that fit the terminal, so nothing wraps; the
  // sizes stay whole.
  const std::string words[] = {"This", "terminal", "is", std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".",
                               "The", "program", "needs", "at", "least",
                               std::to_string(kScreenColumns) + " x " + std::to_string(kShortScreenRows) + ":",
                               "please", "make", "the", "window", "larger", "(drag", "its", "edge,", "or",
                               "choose", "a", "smaller", "font);", "the", "screen", "comes", "back", "by",
                               "itself.", "Q,", "Esc", "or", "Ctrl-C", "leaves", "the", "program", "now."};
  frame_ += "\x1b[0m\x1b[H\x1b[2J";
  int row = 1, col = 0;
  for (const std::string& w : words) {
    std::string_view word = w;
    if (col > 0 && col + 1 + static_cast<int>(word.size()) > size.columns) {
      if (++row > size.rows) break;
      frame_ += "\x1b[" + std::to_string(row) + ";1H";
      col = 0;
    }
    if (col > 0) {
      frame_.push_back(' ');
      ++col;
    }
    if (static_cast<int>(word.size()) > size.columns - col) word = word.substr(0, size.columns - col);
    frame_ += word;
    col += static_cast<int>(word.size());
  }
}

void Console::place_frame(Terminal::Size size) {
  // The whole grid when there is room for it, else its 24-row form; either
  // centred in a larger window.
  const int rows = size.rows >= kScreenRows ? kScreenRows : kShortScreenRows;
  renderer_.set_layout((size.columns - kScreenColumns) / 2, (size.rows - rows) / 2, rows);
  if (rows < kScreenRows)
    renderer_.show_bottom_from(bottom_.choose(*this));
  else
    bottom_.reset();
}

void Console::present_frame() {
  if (frame_due()) present();
}

void Console::present() {
  if (!term_ || !open_) return;
  last_present_ = std::chrono::steady_clock::now();
  frame_.clear();
  if (term_->take_redraw()) {
    renderer_.invalidate();
    small_shown_ = false;
  }
  Terminal::Size size = term_->size();
  auto short_of = [](Terminal::Size s, int rows) { return s.columns < kScreenColumns || s.rows < rows; };
  if (short_of(size, kScreenRows) && !resize_asked_ && term_->abilities().window_ops) {
    resize_asked_ = true;
    size = term_->request_size(kScreenColumns, kScreenRows, kResizeWaitMs);
    if (term_->take_redraw()) renderer_.invalidate();
  }
  if (short_of(size, kShortScreenRows)) {
    if (!small_shown_ || size.columns != small_size_.columns || size.rows != small_size_.rows) {
      show_too_small(size);
      small_shown_ = true;
      small_size_ = size;
      renderer_.invalidate();
    }
  } else {
    if (small_shown_) {
      small_shown_ = false;
      renderer_.invalidate();
    }
    place_frame(size);
    renderer_.update(*this, frame_);
  }
  int bells = take_bells();
  if (bells > 0) frame_.append(static_cast<size_t>(bells), '\a');
  if (frame_.empty()) return;
  term_->write(frame_);
  bytes_sent_ += frame_.size();
}

}  // namespace platform
