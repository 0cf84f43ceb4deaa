#include "quor/line_reader.h"

namespace quor {

LineReader::LineReader(textbase::Runtime& rt, platform::RecordFile& qut, uint64_t lines)
    : rt_(rt), qut_(qut), lines_(lines), window_(kWindow * textbase::kLineRecSize) {}

textbase::LINEREC LineReader::line(textbase::QUORADDR address) {
  if (address < 1 || static_cast<uint64_t>(address) > lines_) return textbase::LINEREC();
  const uint64_t a = static_cast<uint64_t>(address);
  if (first_ == 0 || a < first_ || a >= first_ + count_) {
    size_t done = 0;
    textbase::check(rt_, qut_.seek(a - 1), qut_);
    textbase::check(rt_, qut_.read_block(window_.data(), kWindow, done), qut_);
    if (done == 0) textbase::damaged_file_stop(rt_, qut_.name());
    first_ = a;
    count_ = done;
  }
  return textbase::decode_linerec(window_.data() + (a - first_) * textbase::kLineRecSize);
}

}  // namespace quor
