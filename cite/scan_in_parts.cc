#include "cite/scan_in_parts.h"

#include <algorithm>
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

// A part of the text and, once it is cited, its citations in citing order
// and its counts. Parts are reused, so that their buffers are allocated
// once a run and not given back and taken again by every thread.
struct TextPart {
  std::vector<uint8_t> records;
  textbase::QUORADDR lines_before = 0;
  bool last = false;  // the end of the text: a term still open is ended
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

TextPart* cite_text_part(textbase::Runtime& rt, TextPart* part, const textbase::DOCTABLE& docs,
                     const ExclusionTable* exclusion) {
  part->citations.clear();
  InOrder sink(part->citations);
  Indexer indexer(rt, docs, exclusion, sink);
  TermBuilder builder(indexer, part->lines_before);
  for (size_t off = 0; off + textbase::kLineRecSize <= part->records.size(); off += textbase::kLineRecSize)
    builder.scan_line(textbase::decode_linerec(part->records.data() + off));
  if (part->last) builder.finish();
  part->examined = indexer.examined;
  part->excluded = indexer.excluded;
  return part;
}

}  // namespace

void scan_text_in_parts(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                        const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                        size_t part_lines) {
  // A few threads: the scan of a part is short, and the citations are
  // handed on by this thread alone.
  const int threads = std::min(citing_threads(), kScanThreads);
  // Each thread its own runtime: nothing in a part's citing touches another's.
  std::vector<std::unique_ptr<textbase::Runtime>> runtimes;
  for (int i = 0; i < threads; ++i) {
    runtimes.push_back(std::make_unique<textbase::Runtime>(rt.host));
    runtimes.back()->limits = rt.limits;
  }
  std::vector<std::unique_ptr<TextPart>> parts;  // every part made, for the run
  std::vector<TextPart*> spare;                  // parts free to take the next lines
  auto new_part = [&] {
    if (!spare.empty()) {
      TextPart* p = spare.back();
      spare.pop_back();
      p->records.clear();
      return p;
    }
    parts.push_back(std::make_unique<TextPart>());
    // Room for the part's lines and their citations made here, not by the
    // thread that cites it.
    parts.back()->records.reserve((part_lines + kReadBufferRecords) * textbase::kLineRecSize);
    parts.back()->citations.reserve((part_lines + kReadBufferRecords) * 6);
    return parts.back().get();
  };
  auto take = [&](TextPart* part) {
    counts.examined += part->examined;
    counts.excluded += part->excluded;
    for (const Citation& c : part->citations) {
      sets.lines_read = c.line;
      textbase::CITE(rt, sets, c.rec);
    }
    spare.push_back(part);
  };
  OrderedPool<TextPart*> citing(threads);
  TextPart* filling = new_part();
  textbase::QUORADDR lines_before = 0;
  auto give = [&](bool last) {
    TextPart* part = filling;
    part->lines_before = lines_before;
    part->last = last;
    lines_before += static_cast<textbase::QUORADDR>(part->records.size() / textbase::kLineRecSize);
    auto* pool_runtimes = &runtimes;
    const textbase::DOCTABLE* table = &docs;
    citing.submit([pool_runtimes, part, table, exclusion](int t) {
      return cite_text_part(*(*pool_runtimes)[static_cast<size_t>(t)], part, *table, exclusion);
    });
    // One part more than threads waits for its turn: few parts, whose
    // buffers are used again while they are still in the cache, are
    // cheaper than many that each take fresh memory.
    while (citing.pending() > 0 && (citing.pending() > static_cast<size_t>(threads) + 1 || citing.front_ready()))
      take(citing.take());
    filling = new_part();
  };
  // A failed read or end-of-file test stops the run once the lines read
  // before it are cited, as a scan that goes block by block has cited them.
  read_text(
      rt, qut,
      [&](const uint8_t* block, size_t count) {
        std::vector<uint8_t>& records = filling->records;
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
