#include "sort/external_sort.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

#include "sort/tournament_sort.h"

namespace sort {

using namespace textbase;

namespace {

constexpr size_t kRec = kCitRecSize;
// Records moved per block read or write of a run file.
constexpr size_t kBlockRecords = 8192;

}  // namespace

namespace {

// The distinct terms of a run, found through an open-addressing table.
class TermGroups {
 public:
  struct Group {
    uint64_t hi, mid;
    uint32_t count = 0;
    uint32_t next = 0;  // where its next citation goes in term order
  };

  explicit TermGroups(size_t expected) { rehash(std::max<size_t>(64, expected / 4)); }

  uint32_t id_of(uint64_t hi, uint64_t mid) {
    size_t at = slot_of(hi, mid);
    if (slots_[at] != 0) return slots_[at] - 1;
    groups_.push_back(Group{hi, mid});
    slots_[at] = static_cast<uint32_t>(groups_.size());
    if (groups_.size() * 2 > slots_.size()) rehash(slots_.size() * 2);
    return static_cast<uint32_t>(groups_.size() - 1);
  }
  std::vector<Group>& groups() { return groups_; }

 private:
  size_t slot_of(uint64_t hi, uint64_t mid) const {
    const size_t mask = slots_.size() - 1;
    // Mixed so that every bit of both halves reaches the low bits: terms of
    // one set share their first letters, short ones their trailing spaces.
    uint64_t x = hi * 0x9E3779B97F4A7C15ull ^ mid;
    x ^= x >> 32;
    x *= 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 29;
    size_t at = static_cast<size_t>(x) & mask;
    while (slots_[at] != 0) {
      const Group& g = groups_[slots_[at] - 1];
      if (g.hi == hi && g.mid == mid) break;
      at = (at + 1) & mask;
    }
    return at;
  }
  void rehash(size_t size) {
    size_t n = 64;
    while (n < size) n *= 2;
    slots_.assign(n, 0);
    for (size_t i = 0; i < groups_.size(); ++i) slots_[slot_of(groups_[i].hi, groups_[i].mid)] = static_cast<uint32_t>(i + 1);
  }

  std::vector<uint32_t> slots_;  // group number + 1; 0 = free
  std::vector<Group> groups_;
};

}  // namespace

void sort_unique(std::vector<CitKey>& keys) {
  // A work file stands in text order, so one term's citations mostly ascend
  // already: the keys are grouped by term keeping their order, the terms
  // are sorted, and only a group that does not ascend is sorted itself. The
  // result is the plain sort's.
  const size_t n = keys.size();
  TermGroups terms(n);
  std::vector<uint32_t> id(n);
  for (size_t i = 0; i < n; ++i) {
    id[i] = terms.id_of(keys[i].hi, keys[i].mid);
    ++terms.groups()[id[i]].count;
  }
  std::vector<TermGroups::Group>& groups = terms.groups();
  std::vector<uint32_t> order(groups.size());
  for (uint32_t g = 0; g < order.size(); ++g) order[g] = g;
  std::sort(order.begin(), order.end(), [&groups](uint32_t a, uint32_t b) {
    return groups[a].hi != groups[b].hi ? groups[a].hi < groups[b].hi : groups[a].mid < groups[b].mid;
  });
  uint32_t at = 0;
  for (uint32_t g : order) {
    groups[g].next = at;
    at += groups[g].count;
  }
  std::vector<uint32_t> lo(n);
  for (size_t i = 0; i < n; ++i) lo[groups[id[i]].next++] = keys[i].lo;
  std::vector<uint32_t>().swap(id);
  size_t out = 0, from = 0;
  for (uint32_t g : order) {
    const TermGroups::Group& t = groups[g];
    auto first = lo.begin() + static_cast<long>(from), last = first + t.count;
    if (!std::is_sorted(first, last)) std::sort(first, last);
    for (auto it = first; it != last; ++it)
      if (it == first || *it != *(it - 1)) keys[out++] = CitKey{t.hi, t.mid, *it};
    from += t.count;
  }
  keys.resize(out);
}

bool text_run_order(const std::vector<std::vector<CitKey>>& runs, std::vector<RunSlice>& order) {
  // One group for each term of each run, in run order; a stable sort by
  // term keeps a term's groups in run order, which is text order.
  struct Group {
    uint64_t hi, mid;
    RunSlice slice;
  };
  std::vector<Group> groups;
  // Where each run's groups begin in `groups`, and their end.
  std::vector<size_t> bounds{0};
  bool sorted = true;  // every run's terms ascend
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const std::vector<CitKey>& run = runs[r];
    for (uint32_t i = 0; i < run.size();) {
      uint32_t j = i + 1;
      while (j < run.size() && run[j].hi == run[i].hi && run[j].mid == run[i].mid) ++j;
      if (groups.size() > bounds.back()) {
        const Group& b = groups.back();
        if (b.hi != run[i].hi ? b.hi > run[i].hi : b.mid > run[i].mid) sorted = false;
      }
      groups.push_back(Group{run[i].hi, run[i].mid, RunSlice{r, i, j}});
      i = j;
    }
    bounds.push_back(groups.size());
  }
  auto by_term = [](const Group& a, const Group& b) { return a.hi != b.hi ? a.hi < b.hi : a.mid < b.mid; };
  if (!sorted) {
    std::stable_sort(groups.begin(), groups.end(), by_term);
  } else if (runs.size() > 1) {
    // Each run's groups ascend already: neighbouring runs are merged pairwise
    // until one is left. std::merge keeps the earlier run's group first
    // among equal terms, so the order is the stable sort's.
    std::vector<Group> merged(groups.size());
    while (bounds.size() > 2) {
      std::vector<size_t> next{0};
      for (size_t b = 0; b + 1 < bounds.size(); b += 2) {
        const size_t lo = bounds[b], mid = bounds[b + 1], hi = b + 2 < bounds.size() ? bounds[b + 2] : mid;
        std::merge(groups.begin() + static_cast<long>(lo), groups.begin() + static_cast<long>(mid),
                   groups.begin() + static_cast<long>(mid), groups.begin() + static_cast<long>(hi),
                   merged.begin() + static_cast<long>(lo), by_term);
        next.push_back(hi);
      }
      groups.swap(merged);
      bounds.swap(next);
    }
  }
  order.clear();
  order.reserve(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    RunSlice s = groups[g].slice;
    // Only where two groups of a term meet can a key repeat or fall out of order.
    if (g > 0 && groups[g - 1].hi == groups[g].hi && groups[g - 1].mid == groups[g].mid) {
      const RunSlice& before = groups[g - 1].slice;
      const CitKey& last = runs[before.run][before.end - 1];
      const CitKey& first = runs[s.run][s.begin];
      if (first < last) return false;
      if (first == last && ++s.begin == s.end) {
        // A group of one repeated key: the next group compares with the one before.
        groups[g].slice = before;
        continue;
      }
    }
    order.push_back(s);
  }
  return true;
}

bool keys_of(std::span<const uint8_t> records, char set, std::vector<CitKey>& keys, textbase::TermRule rule) {
  for (size_t at = 0; at + kRec <= records.size(); at += kRec) {
    const uint8_t* rec = records.data() + at;
    if (!belongs_to_set(rec, set, rule)) return false;
    keys.push_back(key_of(rec));
  }
  return true;
}

platform::ErrorCode read_keys(platform::RecordFile& work, char set, size_t max, std::vector<CitKey>& keys,
                              size_t& read, bool& invalid, textbase::TermRule rule) {
  read = 0;
  invalid = false;
  std::vector<uint8_t> block(std::min(max, kBlockRecords) * kRec);
  while (read < max) {
    size_t want = std::min(max - read, kBlockRecords), got = 0;
    platform::ErrorCode e = work.read_block(block.data(), want, got);
    if (e != platform::kOk) return e;
    read += got;
    if (!keys_of(std::span(block.data(), got * kRec), set, keys, rule)) {
      invalid = true;
      return platform::kOk;
    }
    if (got < want) break;
  }
  return platform::kOk;
}

// Appends one new run to a run file, block by block.
class SpilledRuns::Writer : public CitationSink {
 public:
  Writer(SpilledRuns& runs, int file) : runs_(runs), file_(file), start_(runs.ends_[static_cast<size_t>(file)]) {}
  void take(const CitKey& key) override {
    put_record(key, buffer_.data() + count_ * kRec);
    if (++count_ == kBlockRecords) flush();
  }
  // Writes what is buffered; returns the run written.
  Run finish() {
    flush();
    return Run{file_, start_, runs_.ends_[static_cast<size_t>(file_)] - start_};
  }

 private:
  void flush() {
    if (count_ == 0) return;
    Runtime& rt = runs_.rt_;
    platform::RecordFile& f = runs_.files_[static_cast<size_t>(file_)];
    uint64_t& end = runs_.ends_[static_cast<size_t>(file_)];
    check(rt, f.seek(end));
    size_t done = 0;
    check(rt, f.write_block(buffer_.data(), count_, done));
    if (done < count_) ERRORSTOP(rt, "BIOFLUSHQUIW: Requested # of records not flushed");
    end += count_;
    count_ = 0;
  }

  SpilledRuns& runs_;
  int file_;
  uint64_t start_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kBlockRecords * kRec);
  size_t count_ = 0;
};

SpilledRuns::SpilledRuns(Runtime& rt, const Limits& limits, TransientFiles& held,
                         const std::array<std::string, 2>& names)
    : rt_(rt),
      limits_(limits),
      held_(held),
      names_(names),
      files_{platform::RecordFile(rt.host), platform::RecordFile(rt.host)} {}

void SpilledRuns::open_file(int file) {
  platform::RecordFile& f = files_[static_cast<size_t>(file)];
  if (f.is_open()) return;
  held_.hold(names_[static_cast<size_t>(file)]);
  SETREADWRITE(rt_);
  check(rt_, f.create(names_[static_cast<size_t>(file)], kRec));
}

void SpilledRuns::spill(std::span<const CitKey> run) {
  // Runs take turns between the R and the X directory.
  const int file = static_cast<int>(runs_.size() % 2);
  open_file(file);
  Writer w(*this, file);
  for (const CitKey& k : run) w.take(k);
  runs_.push_back(w.finish());
}

void SpilledRuns::merge(std::span<const Run> runs, CitationSink& sink) {
  // Each run is read through a buffer of its own; the buffers share the
  // memory of one run between them.
  const size_t per_run =
      std::clamp<size_t>(limits_.sort_run_records / std::max<size_t>(runs.size(), 1), 1, kBlockRecords);
  struct Reader {
    Run run;
    uint64_t taken = 0;  // records of the run read into the buffer so far
    std::vector<CitKey> keys;
    size_t next = 0;
  };
  std::vector<Reader> readers(runs.size());
  block_.resize(per_run * kRec);
  auto refill = [&](Reader& r) {
    r.keys.clear();
    r.next = 0;
    uint64_t left = r.run.count - r.taken;
    if (left == 0) return false;
    size_t want = static_cast<size_t>(std::min<uint64_t>(left, per_run)), got = 0;
    platform::RecordFile& f = files_[static_cast<size_t>(r.run.file)];
    check(rt_, f.seek(r.run.start + r.taken));
    check(rt_, f.read_block(block_.data(), want, got));
    if (got != want) runtime_error_stop(rt_, platform::kDiskRead);
    for (size_t i = 0; i < got; ++i) r.keys.push_back(key_of(block_.data() + i * kRec));
    r.taken += got;
    return true;
  };
  // The smallest head first; equal heads in run order.
  using Head = std::pair<CitKey, size_t>;
  std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
  for (size_t i = 0; i < runs.size(); ++i) {
    readers[i].run = runs[i];
    if (refill(readers[i])) heads.push({readers[i].keys[0], i});
  }
  bool any = false;
  CitKey last;
  while (!heads.empty()) {
    auto [key, i] = heads.top();
    heads.pop();
    if (!any || key != last) {
      sink.take(key);
      last = key;
      any = true;
    }
    Reader& r = readers[i];
    if (++r.next < r.keys.size() || refill(r)) heads.push({r.keys[r.next], i});
  }
}

void SpilledRuns::merge_into(CitationSink& sink) {
  const size_t ways = std::max<size_t>(limits_.sort_merge_ways, 2);
  // Further passes merge the oldest runs into new ones until one pass can
  // take them all.
  while (runs_.size() > ways) {
    std::vector<Run> group(runs_.begin(), runs_.begin() + static_cast<long>(ways));
    runs_.erase(runs_.begin(), runs_.begin() + static_cast<long>(ways));
    const int file = static_cast<int>(runs_.size() % 2);
    open_file(file);
    Writer w(*this, file);
    merge(group, w);
    runs_.push_back(w.finish());
  }
  merge(runs_, sink);
  runs_.clear();
  for (size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].is_open()) continue;
    check(rt_, files_[i].close());
    check(rt_, held_.remove(names_[i]));
  }
}

}  // namespace sort
