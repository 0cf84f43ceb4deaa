// Reads the lines of <base>.QUT that a citation list names, for printing.
// The citations of one term or group come in text order, so most of them
// fall near the one before: the reader keeps a window of consecutive line
// records and reads a new window with one positioning and one block read
// only when a line lies outside it. Any failure is the run-time error stop.
#pragma once

#include <cstdint>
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
  textbase::LINEREC line(textbase::QUORADDR address);

 private:
  static constexpr uint64_t kWindow = 256;  // records per block read

  textbase::Runtime& rt_;
  platform::RecordFile& qut_;
  uint64_t lines_;
  uint64_t first_ = 0;  // 1-based address of the window's first record; 0: none
  uint64_t count_ = 0;  // records in the window
  std::vector<uint8_t> window_;
};

}  // namespace quor
