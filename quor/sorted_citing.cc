#include "quor/sorted_citing.h"

#include "sort/external_sort.h"
#include "textbase/records.h"

namespace quor {

namespace {

// Keeps each citation as the key of its set, the document numbered as in
// the textbase.
class KeyCollector : public cite::CitationSink {
 public:
  KeyCollector(SortedPart& out, uint16_t doc_offset, textbase::TermRule rule)
      : out_(out), offset_(doc_offset), rule_(rule) {}
  void cite(const textbase::CITREC& rec, textbase::QUORADDR) override {
    const auto* term = reinterpret_cast<const uint8_t*>(rec.term.data());
    const uint32_t doc = static_cast<uint16_t>(rec.where.doc + offset_);
    out_.sets[static_cast<size_t>(rule_.hash_set_of(rec.term) - 'A')].push_back(
        sort::CitKey{sort::big_endian_u64(term), sort::big_endian_u64(term + 8), doc << 16 | rec.where.line});
  }

 private:
  SortedPart& out_;
  uint16_t offset_;
  textbase::TermRule rule_;
};

}  // namespace

SortedPart cite_part_sorted(textbase::Runtime& rt, const cite::Part& part, const cite::ExclusionTable* exclusion,
                            SetSizes& sizes, bool pack) {
  SortedPart out;
  for (size_t c = 0; c < out.sets.size(); ++c) out.sets[c].reserve(sizes[c] + sizes[c] / 8);
  KeyCollector collector(out, part.doc_offset, part.rule);
  cite::PartCounts counts = cite::cite_part_into(rt, part, exclusion, collector, true);
  out.end_line = counts.end_line;
  out.long_words = std::move(counts.long_words);
  for (size_t c = 0; c < out.sets.size(); ++c) {
    sizes[c] = out.sets[c].size();
    if (!out.sets[c].empty()) sort::sort_unique(out.sets[c]);
    if (pack) {
      out.packed_sets[c] = sort::pack_run(out.sets[c]);
      std::vector<sort::CitKey>().swap(out.sets[c]);
    }
  }
  out.packed = pack;
  return out;
}

std::vector<uint8_t> records_of(const std::vector<sort::CitKey>& keys) {
  std::vector<uint8_t> out(keys.size() * textbase::kCitRecSize);
  for (size_t i = 0; i < keys.size(); ++i) sort::put_record(keys[i], out.data() + i * textbase::kCitRecSize);
  return out;
}

}  // namespace quor
