#include "cite/part_citing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cite/indexer.h"
#include "platform/threads.h"
#include "cite/term_builder.h"
#include "textbase/format.h"
#include "textbase/strings.h"

namespace cite {

namespace {

// Collects a part's citations, with the documents numbered as in the textbase.
// Each set's records are put straight into its buffer, which is grown by
// doubling and cut to what it holds at the end (finish).
class Collector : public CitationSink {
 public:
  Collector(PartResult& out, uint16_t doc_offset, bool keep_order)
      : out_(out), offset_(doc_offset), keep_order_(keep_order) {
    for (size_t s = 0; s < fill_.size(); ++s) {
      std::vector<uint8_t>& set = out_.sets[s];
      fill_[s] = set.size();
      set.resize(set.capacity());
    }
  }
  void cite(const textbase::CITREC& rec, textbase::QUORADDR current_line) override {
    if (out_.marks.empty() || out_.marks.back().line != current_line) out_.marks.push_back({count_, current_line});
    const size_t s = static_cast<size_t>(textbase::hash_set_of(rec.term) - 'A');
    std::vector<uint8_t>& set = out_.sets[s];
    size_t& used = fill_[s];
    if (used + textbase::kCitRecSize > set.size()) set.resize(std::max<size_t>(4096, set.size() * 2));
    uint8_t* to = set.data() + used;
    std::memcpy(to, rec.term.data(), rec.term.size());
    textbase::put_u16(to + 16, static_cast<uint16_t>(rec.where.doc + offset_));
    textbase::put_u16(to + 18, rec.where.line);
    used += textbase::kCitRecSize;
    if (keep_order_) out_.order[s].push_back(count_);
    ++count_;
  }
  // Cuts each set's buffer to the records put in it.
  void finish() {
    for (size_t s = 0; s < fill_.size(); ++s) out_.sets[s].resize(fill_[s]);
  }

 private:
  PartResult& out_;
  uint16_t offset_;
  bool keep_order_;
  uint32_t count_ = 0;
  std::array<size_t, textbase::kHashSets> fill_;  // bytes used of each set's buffer
};

}  // namespace

// A part cut by a rule other than QUORCITE's: the term cutter hands each
// term to the indexer as QUORCITE's builder does.
PartCounts cite_words(const Part& part, Indexer& indexer, bool count_long_words) {
  PartCounts counts;
  struct ToIndexer : textbase::TermCutter::Sink {
    Indexer& indexer;
    textbase::TermCutter* cutter = nullptr;
    LongWords* long_words = nullptr;
    explicit ToIndexer(Indexer& i) : indexer(i) {}
    void ended(const textbase::CutTerm& t) override {
      // A word longer than 16 characters ends once, as its first 16.
      if (t.cut && long_words) {
        ++long_words->words;
        ++long_words->by_term[t.term];
      }
      indexer.term_ended(t.term, t.length, static_cast<textbase::QUORADDR>(t.line),
                         static_cast<textbase::QUORADDR>(cutter->current_line()));
    }
  } sink(indexer);
  textbase::TermCutter cutter(part.rule, sink, part.lines_before);
  sink.cutter = &cutter;
  if (count_long_words) sink.long_words = &counts.long_words;
  for (const std::vector<uint8_t>& records : part.blocks)
    for (size_t off = 0; off + textbase::kLineRecSize <= records.size(); off += textbase::kLineRecSize) {
      const uint8_t* rec = records.data() + off;
      cutter.line(std::string_view(reinterpret_cast<const char*>(rec + 2), textbase::kLineWidth), rec[0], rec[1]);
    }
  if (part.last) cutter.finish();
  counts.end_line = static_cast<textbase::QUORADDR>(cutter.current_line());
  counts.examined = indexer.examined;
  counts.excluded = indexer.excluded;
  return counts;
}

int citing_threads() {
  return std::min(platform::hardware_threads(), 8);
}

textbase::QUORADDR PartResult::line_of(uint32_t i) const {
  auto after = std::upper_bound(marks.begin(), marks.end(), i,
                                [](uint32_t c, const LineMark& m) { return c < m.citation; });
  return after == marks.begin() ? end_line : std::prev(after)->line;
}

PartCounts cite_part_into(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion,
                          CitationSink& sink, bool count_long_words) {
  Indexer indexer(rt, *part.docs, exclusion, sink, part.rule.min_length());
  if (!part.rule.is_quorcite()) return cite_words(part, indexer, count_long_words);
  PartCounts counts;
  TermBuilder builder(indexer, part.lines_before);
  if (count_long_words) builder.count_long_words(&counts.long_words);
  for (const std::vector<uint8_t>& records : part.blocks)
    for (size_t off = 0; off + textbase::kLineRecSize <= records.size(); off += textbase::kLineRecSize)
      builder.scan_line(textbase::decode_linerec(records.data() + off));
  if (part.last) builder.finish();
  counts.end_line = builder.current_line();
  counts.examined = indexer.examined;
  counts.excluded = indexer.excluded;
  return counts;
}

PartResult cite_part(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion) {
  PartResult out;
  cite_part(rt, part, exclusion, out, false);
  return out;
}

void cite_part(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion, PartResult& out,
               bool keep_order) {
  for (std::vector<uint8_t>& set : out.sets) set.clear();
  for (std::vector<uint32_t>& order : out.order) order.clear();
  out.marks.clear();
  Collector collector(out, part.doc_offset, keep_order);
  PartCounts counts = cite_part_into(rt, part, exclusion, collector);
  collector.finish();
  out.end_line = counts.end_line;
  out.examined = counts.examined;
  out.excluded = counts.excluded;
}

void write_part(textbase::Runtime& rt, textbase::CitationSets& sets, const PartResult& part) {
  const int64_t before = sets.cited;
  int64_t count = 0;
  for (const std::vector<uint8_t>& set : part.sets) count += static_cast<int64_t>(set.size() / textbase::kCitRecSize);
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::vector<uint8_t>& set = part.sets[static_cast<size_t>(c - 'A')];
    textbase::CITEBLOCK(rt, sets, c, set.data(), set.size() / textbase::kCitRecSize);
  }
  // One line for each multiple of kProgressEvery citations, with the share
  // of the text read when that citation was made.
  for (int64_t n = (before / textbase::kProgressEvery + 1) * textbase::kProgressEvery; n <= before + count;
       n += textbase::kProgressEvery)
    textbase::write_progress(rt, n, part.line_of(static_cast<uint32_t>(n - before - 1)), sets.lines_total);
  sets.lines_read = part.end_line;
}

void cite_in_order(textbase::Runtime& rt, textbase::CitationSets& sets, const PartResult& part,
                   WorkFileWriter* writer) {
  constexpr size_t kRec = textbase::kCitRecSize;
  constexpr size_t kFull = textbase::kSetBufferRecords;
  uint32_t count = 0;
  for (const std::vector<uint32_t>& order : part.order) count += static_cast<uint32_t>(order.size());
  if (count == 0) return;
  // What CITE shows happens at a few citations only: where a set's buffer
  // fills (its block write) and at each multiple of kProgressEvery (the
  // progress line, after the write when both fall on one citation).
  struct Event {
    uint32_t at;     // the citation, counted in the part
    int set;         // -1: a progress line
    uint32_t from;   // the set's first record in the block
    uint32_t count;  // records that fill the buffer
  };
  std::vector<Event> events;
  for (int s = 0; s < textbase::kHashSets; ++s) {
    const std::vector<uint32_t>& order = part.order[static_cast<size_t>(s)];
    size_t fill = sets.sets[static_cast<size_t>(s)]->count, at = 0;
    while (order.size() - at >= kFull - fill) {
      const size_t n = kFull - fill;
      events.push_back({order[at + n - 1], s, static_cast<uint32_t>(at), static_cast<uint32_t>(n)});
      at += n;
      fill = 0;
    }
  }
  const int32_t before = sets.cited;
  for (int64_t n = (before / textbase::kProgressEvery + 1) * textbase::kProgressEvery; n <= before + int64_t{count};
       n += textbase::kProgressEvery)
    events.push_back({static_cast<uint32_t>(n - before - 1), -1, 0, 0});
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : a.set > b.set;
  });
  std::array<uint32_t, textbase::kHashSets> moved{};  // records of each set put in its buffer
  for (const Event& e : events) {
    sets.cited = before + static_cast<int32_t>(e.at) + 1;
    if (e.set < 0) {
      sets.lines_read = part.line_of(e.at);
      if (writer)
        writer->show(textbase::progress_text(sets.cited, sets.lines_read, sets.lines_total));
      else
        textbase::write_progress(rt, sets.cited, sets.lines_read, sets.lines_total);
      continue;
    }
    textbase::CitationSets::Set& s = *sets.sets[static_cast<size_t>(e.set)];
    std::memcpy(s.buffer.get() + size_t{s.count} * kRec, part.sets[static_cast<size_t>(e.set)].data() + size_t{e.from} * kRec,
                size_t{e.count} * kRec);
    s.count = static_cast<uint16_t>(s.count + e.count);
    moved[static_cast<size_t>(e.set)] = e.from + e.count;
    if (writer) {
      writer->write(static_cast<char>('A' + e.set), s.buffer, s.count);
      s.count = 0;
    } else {
      textbase::FLUSHSET(rt, sets, static_cast<char>('A' + e.set));
    }
  }
  for (size_t s = 0; s < moved.size(); ++s) {
    const uint32_t left = static_cast<uint32_t>(part.order[s].size()) - moved[s];
    if (left == 0) continue;
    textbase::CitationSets::Set& set = *sets.sets[s];
    std::memcpy(set.buffer.get() + size_t{set.count} * kRec, part.sets[s].data() + size_t{moved[s]} * kRec,
                size_t{left} * kRec);
    set.count = static_cast<uint16_t>(set.count + left);
  }
  sets.cited = before + static_cast<int32_t>(count);
  sets.lines_read = part.line_of(count - 1);
}

void CITEINPARTS(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                 const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                 size_t part_lines) {
  const size_t block_records = std::min<size_t>(4096, std::max<size_t>(part_lines, 1));
  const int threads = citing_threads();
  // Each thread its own runtime: nothing in a part's citing touches another's.
  std::vector<std::unique_ptr<textbase::Runtime>> runtimes;
  for (int i = 0; i < threads; ++i) {
    runtimes.push_back(std::make_unique<textbase::Runtime>(rt.host));
    runtimes.back()->limits = rt.limits;
  }
  // The table outlives the parts: shared without being owned.
  const std::shared_ptr<const textbase::DOCTABLE> table(std::shared_ptr<void>(), &docs);
  auto take = [&](const PartResult& r) {
    counts.examined += r.examined;
    counts.excluded += r.excluded;
    write_part(rt, sets, r);
  };
  platform::OrderedPool<PartResult> citing(threads);
  auto* pool_runtimes = &runtimes;
  std::vector<uint8_t> records;
  textbase::QUORADDR lines_before = 0;
  auto give = [&](bool last) {
    auto part = std::make_shared<Part>();
    size_t lines = records.size() / textbase::kLineRecSize;
    part->blocks.push_back(std::move(records));
    records.clear();
    part->lines_before = lines_before;
    part->docs = table;
    part->last = last;
    lines_before += static_cast<textbase::QUORADDR>(lines);
    citing.submit([pool_runtimes, part, exclusion](int t) { return cite_part(*(*pool_runtimes)[t], *part, exclusion); });
    // At most two parts a thread wait for their turn.
    while (citing.pending() > 0 && (citing.pending() > static_cast<size_t>(threads) * 2 || citing.front_ready()))
      take(citing.take());
  };
  for (;;) {
    size_t at = records.size();
    records.resize(at + block_records * textbase::kLineRecSize);
    size_t done = 0;
    textbase::check(rt, qut.read_block(records.data() + at, block_records, done), qut);
    records.resize(at + done * textbase::kLineRecSize);
    bool at_end = false;
    textbase::check(rt, qut.eof(at_end), qut);
    // A short block that is not at the end cannot happen with whole records;
    // stop rather than loop if the host ever reports none.
    if (at_end || done == 0) break;
    if (records.size() / textbase::kLineRecSize >= part_lines &&
        part_may_end_after(textbase::decode_linerec(records.data() + records.size() - textbase::kLineRecSize)))
      give(false);
  }
  give(true);
  while (citing.pending() > 0) take(citing.take());
}

}  // namespace cite
