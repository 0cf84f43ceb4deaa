// Reads the lines of <base>.QUT that a citation list names, for printing.
// The citations of one term or group come in text order, so many of them
// fall near the one before: the reader keeps a window of consecutive line
// records and reads a new window with one positioning and one block read
// only when a line lies outside it. The window is small after a jump (a
// lone citation far from the last costs a short read) and doubles while
// the reads follow one another (context lines, a run of citations). The
// file's own read-ahead is turned off for it. Any failure is the run-time
// error stop.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace quor {

class LineReader {
 public:
  // `qut` is open with record size 82; `lines` is its number of records.
  LineReader(textbase::Runtime& rt, platform::RecordFile& qut, uint64_t lines);

  // Line record `address` (1-based). An address outside the text gives a
  // blank line: a citation that names no line of the text prints nothing.
  // `ahead`, when given, holds the addresses the caller asks for next, in
  // order: a read then takes in those that follow closely, so a cluster of
  // citations costs one read.
  textbase::LINEREC line(textbase::QUORADDR address, std::span<const textbase::QUORADDR> ahead = {});

 private:
  static constexpr uint64_t kFirstWindow = 32;  // records read after a jump
  static constexpr uint64_t kWindow = 256;     // records per block read at most
  static constexpr uint64_t kCloseBy = 32;     // a gap in `ahead` that one read still spans

  textbase::Runtime& rt_;
  platform::RecordFile& qut_;
  uint64_t lines_;
  uint64_t first_ = 0;  // 1-based address of the window's first record; 0: none
  uint64_t count_ = 0;  // records in the window
  uint64_t next_ = kFirstWindow;  // records the next read asks for
  std::vector<uint8_t> window_;
};

}  // namespace quor
