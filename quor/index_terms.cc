#include "quor/index_terms.h"

#include <array>
#include <vector>

namespace quor {

namespace {

textbase::TERMREC termrec_at(textbase::Runtime& rt, platform::RecordFile& qui, uint64_t n) {
  std::array<uint8_t, textbase::kTermRecSize> buf;
  textbase::check(rt, qui.seek(n - 1), qui);
  textbase::check(rt, qui.read_record(buf.data()), qui);
  return textbase::decode_termrec(buf.data());
}

// True when the term sorts below every term that begins with the prefix.
bool below_prefix(const textbase::Term& term, std::string_view prefix) {
  for (size_t k = 0; k < prefix.size() && k < term.size(); ++k) {
    const auto t = static_cast<uint8_t>(term[k]), p = static_cast<uint8_t>(prefix[k]);
    if (t != p) return t < p;
  }
  // Equality as far as both reach counts as not below, so HARB itself can start the run for HARB,
  // while HAND is below it because N < R.
  return false;
}

}  // namespace

bool term_has_prefix(const textbase::Term& term, std::string_view prefix) {
  return prefix.size() <= term.size() && textbase::term_text(term).substr(0, prefix.size()) == prefix;
}

uint64_t for_each_term(textbase::Runtime& rt, const query::IndexFiles& index, std::string_view prefix,
                       const EachTerm& each) {
  platform::RecordFile& qui = *index.qui;
  uint64_t terms = 0;
  textbase::check(rt, qui.size(terms), qui);
  // The first record (1-based) whose term is not below the prefix.
  uint64_t lo = 1, hi = terms + 1;
  while (lo < hi) {
    uint64_t mid = lo + (hi - lo) / 2;
    if (below_prefix(termrec_at(rt, qui, mid).term, prefix))
      lo = mid + 1;
    else
      hi = mid;
  }
  constexpr size_t kBlock = 2048;
  std::vector<uint8_t> block(kBlock * textbase::kTermRecSize);
  uint64_t listed = 0;
  for (uint64_t n = lo; n <= terms;) {
    size_t done = 0;
    textbase::check(rt, qui.seek(n - 1), qui);
    textbase::check(rt, qui.read_block(block.data(), kBlock, done), qui);
    if (done == 0) textbase::damaged_file_stop(rt, qui.name());
    for (size_t i = 0; i < done; ++i) {
      textbase::TERMREC r = textbase::decode_termrec(block.data() + i * textbase::kTermRecSize);
      if (!term_has_prefix(r.term, prefix)) return listed;
      ++listed;
      uint32_t citations = r.count;
      if (r.count == textbase::kSaturatedCount) {
        // The next term's first citation: in the block, or read.
        if (i + 1 < done) {
          const int64_t next_first = textbase::get_i32(block.data() + (i + 1) * textbase::kTermRecSize + 16);
          citations = static_cast<uint32_t>(textbase::term_citations(r, next_first));
        }
        if (citations == 0 || i + 1 >= done) citations = query::term_citations(rt, index, static_cast<int32_t>(n + i), r);
      }
      each(r, citations);
    }
    n += done;
  }
  return listed;
}

}  // namespace quor
