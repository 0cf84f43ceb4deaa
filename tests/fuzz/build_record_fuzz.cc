// A build record of arbitrary bytes either decodes or is refused with a
// reason; one that decodes encodes to a record that decodes the same, and
// its documents' lines decode within the map. Shown from the bytes rather
// than copied, it reads the same, and read as a count reads it, the same
// but for damage in the sources it leaves unread.
#include <cstdlib>
#include <memory>
#include <vector>

#include "textbase/build_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  textbase::BuildRecord r;
  const std::string why = textbase::decode_build_record(std::span<const uint8_t>(data, size), r);
  // Shown from a copy of the bytes that only the record keeps: the same
  // answer, the same fields one by one and as a whole.
  {
    auto held = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    textbase::BuildRecord shown;
    if (textbase::decode_build_record(held, *held, shown) != why) std::abort();
    held.reset();
    if (why.empty()) {
      for (size_t i = 0; i < shown.docs.size() && i < 64; ++i)
        if (shown.docs.path(i) != r.docs.path(i) || shown.docs.part(i) != r.docs.part(i) ||
            shown.docs.first_jump(i) != r.docs.first_jump(i))
          std::abort();
      if (!(shown.docs == r.docs) || !(shown.lines == r.lines) || shown.table != r.table) std::abort();
    }
  }
  // Read as a count reads it: the same answer, but where the sources it
  // may leave unread are damaged; the same line map when both read it.
  {
    auto held = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    textbase::BuildRecord counted;
    const std::string c =
        textbase::decode_build_record(held, *held, counted, textbase::RecordSources::kWhenNeeded);
    if (why != "damaged DOCS section" && c != why) std::abort();
    if (c.empty() && why.empty() && !(counted.lines == r.lines)) std::abort();
  }
  if (!why.empty()) return 0;
  textbase::BuildRecord again;
  if (!textbase::decode_build_record(textbase::encode(r), again).empty()) std::abort();
  if (!(again.docs == r.docs) || !(again.lines == r.lines) || again.table != r.table) std::abort();
  // Each document read as if it began at a line of the map.
  for (size_t d = 1; d <= r.docs.size() && d < 64; ++d) {
    const textbase::QUORADDR first = static_cast<textbase::QUORADDR>(1 + (d * 7919) % (r.lines.lines + 1));
    const textbase::DocumentLines lines = textbase::document_lines(r, static_cast<uint16_t>(d), first, 65535);
    if (lines.lines.size() != lines.joins.size()) std::abort();
  }
  return 0;
}
