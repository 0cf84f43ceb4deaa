// The progress line of a build on a terminal: one line on standard error,
// redrawn in place, that names the phase and shows the units done, the
// share done and the time left, as in
//   reading   4123 of 8848 files   46%   0:03 left
// A reporter that is off (standard error is not a terminal, or -q) draws
// nothing. Redraws are at most ten a second, so a fast phase costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quor {

class Progress {
 public:
  Progress(platform::Host& host, bool on) : host_(host), on_(on) {}

  // Begins a phase of `total` units ("files", "lines", "sets").
  void phase(std::string_view name, std::string_view unit, int64_t total);
  // The phase has done `done` of its units.
  void update(int64_t done);
  // Erases the line, before the summary or an error message is written.
  void clear();

  // The text of the line for the figures given (no redraw logic).
  static std::string line_text(std::string_view name, std::string_view unit, int64_t done, int64_t total,
                               double elapsed_seconds);

 private:
  double now();

  platform::Host& host_;
  bool on_;
  bool drawn_ = false;
  std::string name_, unit_;
  int64_t total_ = 0;
  double started_ = 0, last_draw_ = -1;
  size_t width_ = 0;  // characters of the last line drawn
};

}  // namespace quor
