#include "cite/scan_in_parts.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cite/indexer.h"
#include "platform/threads.h"
#include "cite/term_builder.h"

namespace cite {

namespace {

// A part of the text and, once its terms are found, its citations kept in
// citing order. Parts are reused, so that their buffers are allocated once
// a run and not given back and taken again by every thread.
struct TextPart {
  Part text;  // one block of records
  PartResult cited;
};

}  // namespace

void scan_text_in_parts(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                        const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                        size_t part_lines) {
  // A few threads: the scan of a part is short, and its citations are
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
      p->text.blocks[0].clear();
      return p;
    }
    parts.push_back(std::make_unique<TextPart>());
    Part& text = parts.back()->text;
    // The table outlives the parts: shared without being owned.
    text.docs = std::shared_ptr<const textbase::DOCTABLE>(std::shared_ptr<void>(), &docs);
    // Room for the part's lines made here, not by the thread that cites it.
    text.blocks.emplace_back().reserve((part_lines + kReadBufferRecords) * textbase::kLineRecSize);
    return parts.back().get();
  };
  // The work files are written behind the citing when the host allows it.
  std::unique_ptr<WorkFileWriter> writer;
  if (rt.host.files_from_threads()) writer = std::make_unique<WorkFileWriter>(rt, sets);
  auto take = [&](TextPart* part) {
    counts.examined += part->cited.examined;
    counts.excluded += part->cited.excluded;
    cite_in_order(rt, sets, part->cited, writer.get());
    if (writer) writer->stop_if_failed();
    spare.push_back(part);
  };
  platform::OrderedPool<TextPart*> citing(threads);
  auto finish = [&] {
    while (citing.pending() > 0) take(citing.take());
    if (writer) writer->finish();
  };
  TextPart* filling = new_part();
  textbase::QUORADDR lines_before = 0;
  auto give = [&](bool last) {
    TextPart* part = filling;
    part->text.lines_before = lines_before;
    part->text.last = last;
    lines_before += static_cast<textbase::QUORADDR>(part->text.blocks[0].size() / textbase::kLineRecSize);
    auto* pool_runtimes = &runtimes;
    citing.submit([pool_runtimes, part, exclusion](int t) {
      cite_part(*(*pool_runtimes)[static_cast<size_t>(t)], part->text, exclusion, part->cited, true);
      return part;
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
        std::vector<uint8_t>& records = filling->text.blocks[0];
        records.insert(records.end(), block, block + count * textbase::kLineRecSize);
        if (records.size() / textbase::kLineRecSize >= part_lines &&
            part_may_end_after(textbase::decode_linerec(records.data() + records.size() - textbase::kLineRecSize)))
          give(false);
      },
      [&] {
        give(false);
        finish();
      });
  give(true);
  finish();
}

}  // namespace cite
