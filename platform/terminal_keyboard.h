// The BIOS keyboard over the terminal (in raw mode) or over any other
// standard input (a pipe, a file), with the same decoding (key_decoder.h).
//
// Contract:
//   - read_key() first presents the console (when one is given), then waits
//     for a keystroke. While it waits, a resize of the terminal redraws the
//     console.
//   - key_ready() presents as well, then says whether a keystroke (or the
//     end of the input) is waiting, without waiting.
//   - At the end of the input read_key() calls on_end_of_input, which is
//     meant to end the program (for instance through its error stop). When
//     it is unset or returns, the terminal is left, "Keyboard input ended."
//     goes to standard error and the process ends with exit code 1: a
//     scripted run that runs out of keys stops instead of looping.
//   - While the console shows its too-small message, Q, Esc and Ctrl-C
//     leave at once: the terminal is put back, a line on standard error
//     says why, and the process ends as an interrupted start does (SIGINT,
//     which runs the exit plan). Other keys are returned as usual.
#pragma once

#include <functional>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_decoder.h"

namespace platform {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(int in_fd = 0, Console* console = nullptr);
  ~TerminalKeyboard() override;

  BiosKey read_key() override;
  bool key_ready() override;

  std::function<void()> on_end_of_input;

 private:
  class Source : public ByteSource {
   public:
    Source(int fd, Console* console) : fd_(fd), console_(console) {}
    int next(int timeout_ms) override;
    bool buffered() const { return pos_ < len_; }
    bool ended() const { return ended_; }
    int fd() const { return fd_; }

   private:
    int fd_;
    Console* console_;
    unsigned char buf_[256];
    int pos_ = 0, len_ = 0;
    bool ended_ = false;
  };

  [[noreturn]] void leave_small_screen();

  Console* console_;
  Source source_;
  KeyDecoder decoder_;
};

}  // namespace platform
