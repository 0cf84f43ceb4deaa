// A build record of arbitrary bytes either decodes or is refused with a
// reason; one that decodes encodes to a record that decodes the same, and
// its documents' lines decode within the map.
#include <cstdlib>

#include "textbase/build_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  textbase::BuildRecord r;
  const std::string why = textbase::decode_build_record(std::span<const uint8_t>(data, size), r);
  if (!why.empty()) return 0;
  textbase::BuildRecord again;
  if (!textbase::decode_build_record(textbase::encode(r), again).empty()) std::abort();
  if (!(again.docs == r.docs) || !(again.lines == r.lines)) std::abort();
  // Each document read as if it began at a line of the map.
  for (size_t d = 1; d <= r.docs.size() && d < 64; ++d) {
    const textbase::QUORADDR first = static_cast<textbase::QUORADDR>(1 + (d * 7919) % (r.lines.lines + 1));
    const textbase::DocumentLines lines = textbase::document_lines(r, static_cast<uint16_t>(d), first, 65535);
    if (lines.lines.size() != lines.joins.size()) std::abort();
  }
  return 0;
}
