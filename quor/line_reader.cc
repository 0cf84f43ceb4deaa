#include "quor/line_reader.h"

#include <algorithm>

namespace quor {

LineReader::LineReader(textbase::Runtime& rt, platform::RecordFile& qut, uint64_t lines)
    : rt_(rt), qut_(qut), lines_(lines), window_(kWindow * textbase::kLineRecSize) {
  qut_.set_read_ahead(false);  // the window is the read-ahead
}

textbase::LINEREC LineReader::line(textbase::QUORADDR address, std::span<const textbase::QUORADDR> ahead) {
  if (address < 1 || static_cast<uint64_t>(address) > lines_) return textbase::LINEREC();
  const uint64_t a = static_cast<uint64_t>(address);
  if (first_ == 0 || a < first_ || a >= first_ + count_) {
    size_t done = 0;
    // Reading on from the window's end: a longer read next time.
    next_ = first_ != 0 && a == first_ + count_ ? std::min(next_ * 2, kWindow) : kFirstWindow;
    if (!ahead.empty()) {
      // Just as far as the citations that follow closely.
      uint64_t end = a + 1;
      for (textbase::QUORADDR n : ahead) {
        const uint64_t b = static_cast<uint64_t>(n);
        if (n < 1 || b < a || b > end + kCloseBy || b + 1 - a > kWindow) break;
        end = std::max(end, b + 1);
      }
      next_ = std::max<uint64_t>(end - a, 1);
    }
    textbase::check(rt_, qut_.seek(a - 1), qut_);
    textbase::check(rt_, qut_.read_block(window_.data(), next_, done), qut_);
    if (done == 0) textbase::damaged_file_stop(rt_, qut_.name());
    first_ = a;
    count_ = done;
  }
  return textbase::decode_linerec(window_.data() + (a - first_) * textbase::kLineRecSize);
}

}  // namespace quor
