#include "sort/large_sort.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <queue>
#include <span>
#include <vector>

#include "platform/record_file.h"
#include "platform/threads.h"
#include "sort/external_sort.h"
#include "textbase/allocate.h"
#include "textbase/citation_files.h"
#include "textbase/format.h"

namespace sort {

using namespace textbase;

namespace {

// The index writer as the sink of a set's sorted stream.
class IndexSink : public CitationSink {
 public:
  IndexSink(Runtime& rt, IndexWriter& w) : rt_(rt), w_(w) {}
  void take(const CitKey& key) override { POSTCITE(rt_, w_, citrec_of(key)); }

 private:
  Runtime& rt_;
  IndexWriter& w_;
};

// One hash set, read and (when it fits in one run) sorted ahead of its turn.
// Failures are kept here and raised when the set's turn comes, so that they
// stand after its "Indexing" line as they would in a one-set-at-a-time run.
struct PreparedSet {
  explicit PreparedSet(platform::Host& host) : work(host) {}
  // The sorting thread works on this set: it ends before anything goes.
  ~PreparedSet() { sorter.wait(); }
  PreparedSet(const PreparedSet&) = delete;
  PreparedSet& operator=(const PreparedSet&) = delete;

  // Sorts the set on a thread of its own, or here and now with no thread
  // for it; either way a failure waits for finish_sort, the set's turn.
  void start_sort(bool on_thread, std::function<void()> job) {
    if (on_thread && sorter.start(job)) return;
    sorted_here.run(job);
  }
  // Waits for the sort; a failure of it (no memory) is raised here.
  void finish_sort() {
    sorter.join();
    sorted_here.raise();
  }

  char set = 'A';
  std::string name;
  bool exists = false;
  platform::RecordFile work;
  bool held = false;  // taken from memory: no work file
  // A set held in memory: its runs, and the order in which to take their
  // keys (when the runs stand in text order; otherwise they are sorted into
  // `keys`).
  std::vector<std::vector<CitKey>> runs;
  std::vector<RunSlice> order;
  bool in_order = false;
  uint64_t records = 0;
  bool spills = false;  // larger than one run: sorted when its turn comes
  std::vector<CitKey> keys;
  platform::Thread sorter;
  platform::Outcome sorted_here;
  platform::ErrorCode error = platform::kOk;
  bool invalid = false;
  size_t read = 0;
};

// The check of a run the build wrote itself (LargeSortPlan::text_runs):
// what the merge of runs in text order relies on, that a run ascends and
// that its terms belong to the set (the rule's hash set of their first
// character). The records' keys are appended to `keys`; false at the first
// that fails.
bool own_run_keys(std::span<const uint8_t> records, char set, const textbase::TermRule& rule,
                  std::vector<CitKey>& keys) {
  const size_t first = keys.size();
  // The set of a term is that of its first character: one look a change of it.
  Term lead = make_term("");
  char lead_set = 0;
  for (size_t at = 0; at + kCitRecSize <= records.size(); at += kCitRecSize) {
    const CitKey k = key_of(records.data() + at);
    const auto c = static_cast<char>(k.hi >> 56);
    if (lead_set == 0 || c != lead[0]) {
      lead[0] = c;
      lead_set = rule.hash_set_of(lead);
    }
    if (lead_set != set) return false;
    if (keys.size() > first && !(keys.back() < k)) return false;
    keys.push_back(k);
  }
  return true;
}

std::unique_ptr<PreparedSet> prepare(Runtime& rt, const Limits& limits, const LargeSortPlan& plan, char c) {
  auto p = std::make_unique<PreparedSet>(rt.host);
  p->set = c;
  p->name = work_file_name(plan.h_dir, plan.base, c);
  p->exists = EXISTS(rt, p->name);
  if (!p->exists) return p;
  p->error = p->work.open(p->name, kCitRecSize, rt.open_mode());
  if (p->error == platform::kOk) p->error = p->work.size(p->records);
  if (p->error != platform::kOk) return p;
  if (p->records > limits.sort_run_records) {
    p->spills = true;
    return p;
  }
  // The records are read here; checking, keying and sorting them is the
  // thread's work.
  // Not cleared first: every byte used is read.
  std::shared_ptr<uint8_t[]> raw = allocate_bytes(rt, static_cast<size_t>(p->records) * kCitRecSize);
  p->error = p->work.read_block(raw.get(), static_cast<size_t>(p->records), p->read);
  if (p->error == platform::kOk) p->error = p->work.close();
  if (p->error != platform::kOk) return p;
  PreparedSet* set = p.get();
  const textbase::TermRule rule = plan.rule;
  // Runs in text order (text_runs) are put in order without a sort.
  const std::vector<uint64_t>* lengths = plan.text_runs ? &(*plan.text_runs)[static_cast<size_t>(c - 'A')] : nullptr;
  if (lengths && std::accumulate(lengths->begin(), lengths->end(), uint64_t{0}) != p->read) lengths = nullptr;
  p->start_sort(limits.sort_workers > 0, [set, raw, rule, lengths]() mutable {
    if (lengths) {
      const uint8_t* at = raw.get();
      for (uint64_t n : *lengths) {
        set->runs.emplace_back();
        set->runs.back().reserve(static_cast<size_t>(n));
        set->invalid |= !own_run_keys(std::span<const uint8_t>(at, static_cast<size_t>(n) * kCitRecSize), set->set,
                                      rule, set->runs.back());
        at += n * kCitRecSize;
      }
      raw.reset();
      if (set->invalid) return;
      set->in_order = text_run_order(set->runs, set->order);
      if (set->in_order) return;
      std::vector<RunSlice>().swap(set->order);
      for (std::vector<CitKey>& run : set->runs) {
        set->keys.insert(set->keys.end(), run.begin(), run.end());
        std::vector<CitKey>().swap(run);
      }
    } else {
      set->keys.reserve(set->read);
      set->invalid =
          !keys_of(std::span<const uint8_t>(raw.get(), set->read * kCitRecSize), set->set, set->keys, rule);
      raw.reset();
    }
    if (!set->invalid) sort_unique(set->keys);
  });
  return p;
}

// A set held in memory, taken from `sets`: the order of its runs' keys is
// found on a thread.
std::unique_ptr<PreparedSet> prepare_held(Runtime& rt, const Limits& limits, HeldSets& sets, char c) {
  auto p = std::make_unique<PreparedSet>(rt.host);
  p->set = c;
  p->exists = true;
  p->held = true;
  // Packed runs are unpacked on the thread, each given up as it is.
  auto held = std::make_shared<std::vector<HeldRun>>();
  held->swap(sets.runs[static_cast<size_t>(c - 'A')]);
  for (const HeldRun& run : *held) p->records += run.size();
  p->read = static_cast<size_t>(p->records);
  PreparedSet* set = p.get();
  p->start_sort(limits.sort_workers > 0, [set, held] {
    set->runs.resize(held->size());
    for (size_t r = 0; r < held->size(); ++r) take_keys((*held)[r], set->runs[r]);
    set->in_order = text_run_order(set->runs, set->order);
    if (set->in_order) return;
    std::vector<RunSlice>().swap(set->order);
    for (std::vector<CitKey>& run : set->runs) {
      set->keys.insert(set->keys.end(), run.begin(), run.end());
      std::vector<CitKey>().swap(run);
    }
    sort_unique(set->keys);
  });
  return p;
}

[[noreturn]] void invalid_record_stop(Runtime& rt, char c) {
  ERRORSTOP(rt, std::string("Hash-index file ") + c + " holds an invalid citation record.");
}

// Sorts a set larger than one run: cut into sorted runs on disk, merged.
int64_t sort_spilling_set(Runtime& rt, const Limits& limits, const LargeSortPlan& plan, TransientFiles& held,
                          PreparedSet& p, CitationSink& sink) {
  SpilledRuns runs(rt, limits, held, plan.run_names);
  int64_t read_total = 0;
  std::vector<CitKey> keys;
  keys.reserve(limits.sort_run_records);
  for (;;) {
    keys.clear();
    size_t read = 0;
    bool invalid = false;
    check(rt, read_keys(p.work, p.set, limits.sort_run_records, keys, read, invalid, plan.rule));
    read_total += static_cast<int64_t>(read);
    if (invalid) invalid_record_stop(rt, p.set);
    if (keys.empty()) break;
    sort_unique(keys);
    runs.spill(keys);
    if (read < limits.sort_run_records) break;
  }
  check(rt, p.work.close());
  std::vector<CitKey>().swap(keys);  // the run's memory goes back before the merge
  runs.merge_into(sink);
  return read_total;
}

// Merges a set whose work file holds sorted runs in text order (`lengths`,
// one after another): the terms in order, each term's citations run by run,
// which is their order (a term's citations in a run all follow its
// citations in the runs before). Each run is read through a block of its
// own, so the file is read once, in long stretches. The runs are the
// build's own, written by this run: what is checked is what the merge
// relies on, that each run ascends and that its terms begin with the set's
// letter (a digit in set A under a rule with digits); a record that does
// not is the stop of an invalid record.
int64_t merge_text_runs(Runtime& rt, const LargeSortPlan& plan, PreparedSet& p, const std::vector<uint64_t>& lengths,
                        CitationSink& sink) {
  struct Cursor {
    uint64_t next = 0, end = 0;  // records of the work file
    std::vector<CitKey> keys;    // the block read, from `at`
    size_t at = 0;
  };
  std::vector<uint8_t> block;
  constexpr size_t kBlock = 4096;
  std::vector<Cursor> runs(lengths.size());
  uint64_t start = 0;
  for (size_t r = 0; r < lengths.size(); ++r) {
    runs[r].next = start;
    runs[r].end = start += lengths[r];
  }
  // Refills a run's block; false when the run is done.
  auto fill = [&](Cursor& c) {
    if (c.at < c.keys.size()) return true;
    if (c.next >= c.end) return false;
    const CitKey before = c.keys.empty() ? CitKey{} : c.keys.back();
    const bool first_block = c.keys.empty();
    c.keys.clear();
    c.at = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, c.end - c.next));
    block.resize(want * kCitRecSize);
    size_t read = 0;
    check(rt, p.work.seek(c.next), p.work);
    check(rt, p.work.read_block(block.data(), want, read), p.work);
    if (read == 0) runtime_error_stop(rt, platform::kDiskRead, p.work.name());
    if (!own_run_keys(std::span<const uint8_t>(block.data(), read * kCitRecSize), p.set, plan.rule, c.keys) ||
        (!first_block && !(before < c.keys.front())))
      invalid_record_stop(rt, p.set);
    c.next += read;
    return true;
  };
  // The runs by the term at their head, the lowest first; among runs of
  // one term, the earlier run first.
  // The head's term is kept in the entry, so the heap compares without
  // reaching into the runs.
  struct Head {
    uint64_t hi, mid;
    uint32_t run;
  };
  auto later = [](const Head& a, const Head& b) {
    if (a.hi != b.hi) return a.hi > b.hi;
    if (a.mid != b.mid) return a.mid > b.mid;
    return a.run > b.run;
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  auto push = [&](uint32_t r) {
    const CitKey& k = runs[r].keys[runs[r].at];
    heads.push(Head{k.hi, k.mid, r});
  };
  for (uint32_t r = 0; r < runs.size(); ++r)
    if (fill(runs[r])) push(r);
  // A run may begin with the citation the run before it ended with (a cut
  // within a line): it is taken once.
  CitKey last{};
  bool any = false;
  while (!heads.empty()) {
    const Head h = heads.top();
    heads.pop();
    const uint32_t r = h.run;
    Cursor& c = runs[r];
    const uint64_t hi = h.hi, mid = h.mid;
    // The whole of the term's citations in this run, then the next run's.
    do {
      const CitKey& k = c.keys[c.at++];
      if (!any || k != last) sink.take(k);
      last = k;
      any = true;
    } while (fill(c) && c.keys[c.at].hi == hi && c.keys[c.at].mid == mid);
    if (fill(c)) push(r);
  }
  check(rt, p.work.close());
  return static_cast<int64_t>(start);
}

// The loop of both: each set's "Indexing" line, its sort into the index and
// the end of its output, in set order. `prepare_set` gives set c.
// `ahead_records` (0: no bound): the sets prepared past the one indexed
// next hold fewer records than this together before another is prepared.
template <class Prepare>
int64_t index_sets(Runtime& rt, const Limits& limits, const LargeSortPlan& plan, TransientFiles& held,
                   IndexWriter& w, Prepare prepare_set, uint64_t ahead_records = 0) {
  const size_t ahead_max = static_cast<size_t>(std::max(limits.sort_workers, 1));
  std::deque<std::unique_ptr<PreparedSet>> ahead;
  char next = 'A';
  int64_t citations_read = 0;
  IndexSink sink(rt, w);
  auto room_ahead = [&] {
    if (ahead_records == 0) return true;
    uint64_t records = 0;
    for (size_t i = 1; i < ahead.size(); ++i) records += ahead[i]->records;
    return records < ahead_records;
  };
  for (char c = 'A'; c <= 'Z'; ++c) {
    // A set that spills is read only in its turn, and nothing after it
    // before then, so that its runs have the memory to themselves.
    while (next <= 'Z' && ahead.size() < ahead_max && (ahead.empty() || !ahead.back()->spills) && room_ahead())
      ahead.push_back(prepare_set(next++));
    std::unique_ptr<PreparedSet> p = std::move(ahead.front());
    ahead.pop_front();
    if (!p->exists) continue;
    writeln(rt, std::string("Indexing ") + c + " terms...");
    check(rt, p->error);
    w.pending_flag = false;
    const std::vector<uint64_t>* text_runs = plan.text_runs ? &(*plan.text_runs)[static_cast<size_t>(c - 'A')] : nullptr;
    if (p->spills && text_runs &&
        std::accumulate(text_runs->begin(), text_runs->end(), uint64_t{0}) == p->records) {
      citations_read += merge_text_runs(rt, plan, *p, *text_runs, sink);
    } else if (p->spills) {
      citations_read += sort_spilling_set(rt, limits, plan, held, *p, sink);
    } else {
      citations_read += static_cast<int64_t>(p->read);
      p->finish_sort();
      if (p->invalid) invalid_record_stop(rt, c);
      for (const CitKey& k : p->keys) sink.take(k);
      if (p->in_order)
        for (const RunSlice& slice : p->order) {
          const std::vector<CitKey>& run = p->runs[slice.run];
          for (uint32_t i = slice.begin; i < slice.end; ++i) sink.take(run[i]);
        }
    }
    end_of_set(rt, w);
    report_overfull(rt, w);
    if (!p->held) check(rt, held.remove(p->name));
  }
  // What a writer that does not flush each set holds still.
  BIOFLUSHQUI(rt, w);
  BIOFLUSHQUL(rt, w);
  return citations_read;
}

}  // namespace

void HeldSets::add(char set, std::vector<CitKey>&& run) {
  if (run.empty()) return;
  bytes += run.size() * sizeof(CitKey);
  runs[static_cast<size_t>(set - 'A')].push_back(HeldRun{std::move(run), {}});
}

void HeldSets::add(char set, PackedRun&& run) {
  if (run.keys == 0) return;
  bytes += run.bytes.size();
  runs[static_cast<size_t>(set - 'A')].push_back(HeldRun{{}, std::move(run)});
}

void take_keys(HeldRun& run, std::vector<CitKey>& keys) {
  if (!run.keys.empty()) {
    keys = std::move(run.keys);
  } else {
    unpack_run(run.packed, keys);
    run.packed = PackedRun{};
  }
}

std::vector<std::vector<CitKey>> HeldSets::take(char set) {
  std::vector<HeldRun>& held = runs[static_cast<size_t>(set - 'A')];
  std::vector<std::vector<CitKey>> out(held.size());
  for (size_t r = 0; r < held.size(); ++r) take_keys(held[r], out[r]);
  held.clear();
  return out;
}

int64_t index_sets_large(Runtime& rt, const Limits& limits, const LargeSortPlan& plan, TransientFiles& held,
                         IndexWriter& w) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string name = work_file_name(plan.h_dir, plan.base, c);
    if (EXISTS(rt, name)) held.hold(name);
  }
  return index_sets(rt, limits, plan, held, w, [&](char c) { return prepare(rt, limits, plan, c); });
}

int64_t index_held_sets_large(Runtime& rt, const Limits& limits, const LargeSortPlan& plan, TransientFiles& held,
                              HeldSets& sets, IndexWriter& w) {
  int64_t read = index_sets(
      rt, limits, plan, held, w, [&](char c) { return prepare_held(rt, limits, sets, c); }, kUnpackedAheadRecords);
  sets.bytes = 0;
  return read;
}

}  // namespace sort
