#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

namespace platform {

TerminalKeyboard::TerminalKeyboard(int in_fd, Console* console) : console_(console), source_(in_fd, console) {}

TerminalKeyboard::~TerminalKeyboard() = default;

int TerminalKeyboard::Source::next(int timeout_ms) {
  if (pos_ < len_) return buf_[pos_++];
  if (ended_) return kEnd;
  using Clock = std::chrono::steady_clock;
  // Fixed once, so that interrupted polls and redraws do not lengthen the wait. A negative timeout
  // waits without limit.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    Terminal* term = console_ ? console_->terminal() : nullptr;
    int redraw = term ? term->redraw_fd() : -1;
    struct pollfd fds[2] = {{fd_, POLLIN, 0}, {redraw, POLLIN, 0}};
    int wait = -1;
    if (timeout_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    int n = ::poll(fds, redraw >= 0 ? 2 : 1, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      return kEnd;
    }
    if (n == 0) return kTimeout;
    // A hangup or error also goes to read(), which delivers bytes still queued before it reports
    // the end.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      ssize_t got = ::read(fd_, buf_, sizeof buf_);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        ended_ = true;
        return kEnd;
      }
      len_ = static_cast<int>(got);
      pos_ = 1;
      return buf_[0];
    }
    // Only a redraw is due. While a key is being waited for, draw it now;
    // inside a sequence it waits for the next present.
    if (timeout_ms < 0) {
      // With no display open the pipe is drained here, or the next poll would return at once.
      if (console_->display_open())
        console_->present();
      else
        term->take_redraw();
    } else if (Clock::now() >= deadline)
      return kTimeout;
    else {
      // Leave the notification for present(), but do not spin on it.
      struct pollfd in = {fd_, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      int m = ::poll(&in, 1, left > 0 ? static_cast<int>(left) : 0);
      if (m == 0) return kTimeout;
    }
  }
}

namespace {

bool leaves_small_screen(BiosKey key) { return key.ch == 3 || key.ch == 27 || key.ch == 'Q' || key.ch == 'q'; }

}  // namespace

void TerminalKeyboard::leave_small_screen() {
  const Terminal::Size size = console_->small_size();
  console_->restore_terminal();
  const std::string message = "Left at the user's request: the terminal is " + std::to_string(size.columns) + " x " +
                              std::to_string(size.rows) + ", smaller than " + std::to_string(kScreenColumns) +
                              " x " + std::to_string(kShortScreenRows) + ".\n";
  ssize_t ignored = ::write(2, message.data(), message.size());
  (void)ignored;
  // As Ctrl-C during the start would: the exit plan runs from the signal's
  // handler and the process ends by the signal.
  ::raise(SIGINT);
  std::_Exit(128 + SIGINT);
}

BiosKey TerminalKeyboard::read_key() {
  if (console_) console_->present();
  std::optional<BiosKey> key = decoder_.next(source_);
  if (key && console_ && console_->leave_keys_shown() && leaves_small_screen(*key)) leave_small_screen();
  if (key) return *key;
  if (on_end_of_input) on_end_of_input();
  if (console_) console_->restore_terminal();
  static constexpr char kMessage[] = "Keyboard input ended.\n";
  ssize_t ignored = ::write(2, kMessage, sizeof kMessage - 1);
  (void)ignored;
  std::_Exit(1);
}

bool TerminalKeyboard::key_ready() {
  if (console_) console_->present();
  // poll() cannot see bytes already taken into the buffers. An ended input counts as ready, so
  // that the caller goes on to read_key(), which handles the end.
  if (decoder_.pending() || source_.buffered() || source_.ended()) return true;
  struct pollfd in = {source_.fd(), POLLIN, 0};
  return ::poll(&in, 1, 0) > 0;
}

}  // namespace platform
