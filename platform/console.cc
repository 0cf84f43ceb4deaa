/*
 * Shows the grid on the attached terminal, or a message when that terminal is too small.
 * open_display() has to come first; each present() then builds one frame in frame_, from the
 * renderer or from show_too_small(), and writes it only when it holds something. Whenever the
 * terminal's picture may differ from what the renderer last drew, the renderer is invalidated.
 */
#include "platform/console.h"

#include <string_view>

namespace platform {

void Console::open_display() {
  if (!term_ || open_) return;
  term_->enter();
  term_->take_redraw();
  renderer_.invalidate();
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
                               std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) + ":",
                               "please", "make", "the", "window", "larger", "(drag", "its", "edge,", "or",
                               "choose", "a", "smaller", "font);", "the", "screen", "comes", "back", "by",
                               "itself."};
  frame_ += "\x1b[0m\x1b[H\x1b[2J";
  int row = 1, col = 0;
  for (const std::string& w : words) {
    std::string_view word = w;
    // The 1 counts the space before the word. At 20 columns "This terminal is" fills 16, and 16 +
    // 1 + 8 for "20 x 10." passes 20, so that word starts row 2.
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
  auto too_small = [](Terminal::Size s) { return s.columns < kScreenColumns || s.rows < kScreenRows; };
  // Only open_display() clears resize_asked_, so a terminal that stays small costs the wait of
  // kResizeWaitMs once and not at every present.
  if (too_small(size) && !resize_asked_) {
    resize_asked_ = true;
    size = term_->request_size(kScreenColumns, kScreenRows, kResizeWaitMs);
    if (term_->take_redraw()) renderer_.invalidate();
  }
  if (too_small(size)) {
    // While the message stands nothing is added to the frame, so repeated presents send only
    // tones.
    if (!small_shown_) {
      show_too_small(size);
      small_shown_ = true;
      renderer_.invalidate();
    }
  } else {
    if (small_shown_) {
      small_shown_ = false;
      renderer_.invalidate();
    }
    renderer_.update(*this, frame_);
  }
  int bells = take_bells();
  if (bells > 0) frame_.append(static_cast<size_t>(bells), '\a');
  if (frame_.empty()) return;
  term_->write(frame_);
  bytes_sent_ += frame_.size();
}

}  // namespace platform
