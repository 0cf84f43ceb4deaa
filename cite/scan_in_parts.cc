#include "cite/scan_in_parts.h"

#include <memory>
#include <vector>

#include "cite/indexer.h"
#include "cite/ordered_pool.h"
#include "cite/term_builder.h"

namespace cite {

namespace {

// One citation as the WorkFileSink receives it.
struct Citation {
  textbase::CITREC rec;
  textbase::QUORADDR line;  // the line being scanned when the term ended
};

// A part's citations in citing order, and its counts.
struct PartCitations {
  std::vector<Citation> citations;
  int32_t examined = 0, excluded = 0;
};

// Keeps the citations of a part in the order they are made.
class InOrder : public CitationSink {
 public:
  explicit InOrder(std::vector<Citation>& out) : out_(out) {}
  void cite(const textbase::CITREC& rec, textbase::QUORADDR current_line) override {
    out_.push_back({rec, current_line});
  }

 private:
  std::vector<Citation>& out_;
};

struct TextPart {
  std::vector<uint8_t> records;
  textbase::QUORADDR lines_before = 0;
  bool last = false;  // the end of the text: a term still open is ended
};

PartCitations cite_text_part(textbase::Runtime& rt, const TextPart& part, const textbase::DOCTABLE& docs,
                             const ExclusionTable* exclusion) {
  PartCitations out;
  out.citations.reserve(part.records.size() / textbase::kLineRecSize * 8);
  InOrder sink(out.citations);
  Indexer indexer(rt, docs, exclusion, sink);
  TermBuilder builder(indexer, part.lines_before);
  for (size_t off = 0; off + textbase::kLineRecSize <= part.records.size(); off += textbase::kLineRecSize)
    builder.scan_line(textbase::decode_linerec(part.records.data() + off));
  if (part.last) builder.finish();
  out.examined = indexer.examined;
  out.excluded = indexer.excluded;
  return out;
}

}  // namespace

void scan_text_in_parts(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                        const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                        size_t part_lines) {
  const int threads = citing_threads();
  // Each thread its own runtime: nothing in a part's citing touches another's.
  std::vector<std::unique_ptr<textbase::Runtime>> runtimes;
  for (int i = 0; i < threads; ++i) {
    runtimes.push_back(std::make_unique<textbase::Runtime>(rt.host));
    runtimes.back()->limits = rt.limits;
  }
  auto take = [&](const PartCitations& part) {
    counts.examined += part.examined;
    counts.excluded += part.excluded;
    for (const Citation& c : part.citations) {
      sets.lines_read = c.line;
      textbase::CITE(rt, sets, c.rec);
    }
  };
  OrderedPool<PartCitations> citing(threads);
  std::vector<uint8_t> records;
  textbase::QUORADDR lines_before = 0;
  auto give = [&](bool last) {
    auto part = std::make_shared<TextPart>();
    const size_t lines = records.size() / textbase::kLineRecSize;
    part->records.swap(records);
    part->lines_before = lines_before;
    part->last = last;
    lines_before += static_cast<textbase::QUORADDR>(lines);
    auto* pool_runtimes = &runtimes;
    const textbase::DOCTABLE* table = &docs;
    citing.submit([pool_runtimes, part, table, exclusion](int t) {
      return cite_text_part(*(*pool_runtimes)[static_cast<size_t>(t)], *part, *table, exclusion);
    });
    // At most two parts a thread wait for their turn.
    while (citing.pending() > 0 && (citing.pending() > static_cast<size_t>(threads) * 2 || citing.front_ready()))
      take(citing.take());
  };
  // A failed read or end-of-file test stops the run once the lines read
  // before it are cited, as a scan that goes block by block has cited them.
  read_text(
      rt, qut,
      [&](const uint8_t* block, size_t count) {
        records.insert(records.end(), block, block + count * textbase::kLineRecSize);
        if (records.size() / textbase::kLineRecSize >= part_lines &&
            part_may_end_after(textbase::decode_linerec(records.data() + records.size() - textbase::kLineRecSize)))
          give(false);
      },
      [&] {
        give(false);
        while (citing.pending() > 0) take(citing.take());
      });
  give(true);
  while (citing.pending() > 0) take(citing.take());
}

}  // namespace cite
