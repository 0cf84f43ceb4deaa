#include "sort/disk_merge.h"

#include <cstring>
#include <string>

namespace sort {

using namespace textbase;

namespace {

platform::RecordFile& merge_file(SortState& s, int k) { return s.merge_files[static_cast<size_t>(k - 1)]; }
SortState::Run& run(SortState& s, int k) { return s.runs[static_cast<size_t>(k - 1)]; }

bool at_end(Runtime& rt, platform::RecordFile& f) {
  bool end = false;
  check(rt, f.eof(end), f);
  return end;
}

// Opens sort work file k and reads the whole run into memory with one
// block read; the merge then takes its records from there. A run file that
// holds no record is the read past its end, as reading its first record is.
void load_run(Runtime& rt, SortState& s, int k) {
  platform::RecordFile& f = merge_file(s, k);
  check(rt, f.open(s.run_names[static_cast<size_t>(k - 1)], kCitRecSize, rt.open_mode()), f);
  uint64_t records = 0;
  check(rt, f.size(records), f);
  SortState::Run& r = run(s, k);
  r.next = 0;
  r.count = 0;
  r.data.resize(static_cast<size_t>(records) * kCitRecSize);
  if (records > 0) check(rt, f.read_block(r.data.data(), static_cast<size_t>(records), r.count), f);
  if (r.count == 0) {
    r.data.resize(kCitRecSize);
    check(rt, f.read_record(r.data.data()), f);
    r.count = 1;
  }
}

const uint8_t* record(const SortState::Run& r, size_t i) { return r.data.data() + i * kCitRecSize; }

void finish_run(Runtime& rt, SortState& s, int k) {
  s.finished[static_cast<size_t>(k - 1)] = true;
  check(rt, merge_file(s, k).close(), merge_file(s, k));
  ++s.finished_count;
}

// The record most recently passed on, kHighValue before the first.
struct Passed {
  const uint8_t* last = kHighValue.data();
};

// Passes the record on unless it repeats the last one; true when passed.
inline bool pass_on(Runtime& rt, Passed& p, IndexWriter& w, const uint8_t* rec) {
  if (same_record(rec, p.last)) return false;
  p.last = rec;
  POSTCITE(rt, w, rec);
  return true;
}

void progress(Runtime& rt, const IndexWriter& w) {
  if (w.doclines_written % kMergeProgressEvery == 0)
    write(rt, "Disk-Merged " + std::to_string(w.doclines_written) + " citations\r");
}

}  // namespace

void sort_hash_set(Runtime& rt, SortState& s, IndexWriter& w, platform::RecordFile& work, char set) {
  s.set = set;
  s.run_count = 0;
  s.areas_loaded = 0;
  s.last = kHighValue;
  w.pending_flag = false;
  s.run_buffer_count = {0, 0};
  do {
    XSplit(rt, s, work);
  } while (!at_end(rt, work) && s.run_count < kMaxRuns);
  MERGERUNS(rt, s, w);
  if (s.run_count == 1) {
    FLUSHTERM(w);
    BIOFLUSHQUI(rt, w);
    BIOFLUSHQUL(rt, w);
  } else {
    DRAINRUN(rt, s, w);
  }
  ERASERUNS(rt, s);
}

void MERGERUNS(Runtime& rt, SortState& s, IndexWriter& w) {
  s.finished_count = 0;
  Passed passed;
  if (s.run_count == 1) {
    // One run is already sorted and free of duplicates: every record goes on.
    load_run(rt, s, 1);
    const SortState::Run& r = run(s, 1);
    for (size_t i = 0; i < r.count; ++i) POSTCITE(rt, w, record(r, i));
    std::memcpy(s.last.data(), record(r, r.count - 1), kCitRecSize);
    finish_run(rt, s, 1);
    return;
  }
  static_assert(kMaxRuns == 2, "the disk merge is between two runs");
  for (int k = 1; k <= 2; ++k) {
    s.finished[static_cast<size_t>(k - 1)] = false;
    load_run(rt, s, k);
  }
  SortState::Run& one = run(s, 1);
  SortState::Run& two = run(s, 2);
  // The smaller head goes on, a tie to the first run, until a run is used up.
  while (s.finished_count == 0) {
    const bool second = CITLESS(record(two, two.next), record(one, one.next));
    SortState::Run& r = second ? two : one;
    s.winner = second ? 2 : 1;
    if (pass_on(rt, passed, w, record(r, r.next))) progress(rt, w);
    if (++r.next == r.count) finish_run(rt, s, s.winner);
  }
  std::memcpy(s.last.data(), passed.last, kCitRecSize);
}

void DRAINRUN(Runtime& rt, SortState& s, IndexWriter& w) {
  int winner = 0;
  for (int k = 1; k <= s.run_count; ++k)
    if (!s.finished[static_cast<size_t>(k - 1)]) winner = k;
  s.winner = static_cast<uint8_t>(winner);
  const SortState::Run& r = run(s, winner);
  Passed passed{s.last.data()};
  // Every record but the run's final one is followed by the progress test;
  // the final one only when it is the run's one record left.
  const size_t final = r.count - 1;
  for (size_t i = r.next; i < final; ++i)
    if (pass_on(rt, passed, w, record(r, i))) progress(rt, w);
  if (r.next == final) {
    if (pass_on(rt, passed, w, record(r, final))) progress(rt, w);
  } else {
    pass_on(rt, passed, w, record(r, final));
  }
  if (passed.last != s.last.data()) std::memcpy(s.last.data(), passed.last, kCitRecSize);
  platform::RecordFile& f = merge_file(s, winner);
  check(rt, f.close(), f);
  FLUSHTERM(w);
  BIOFLUSHQUI(rt, w);
  BIOFLUSHQUL(rt, w);
  writeln(rt, "Disk-Merged " + std::to_string(w.doclines_written) + " citations");
}

void ERASERUNS(Runtime& rt, SortState& s) {
  for (const std::string& name : s.run_names)
    if (EXISTS(rt, name)) check(rt, rt.host.remove(name), name);
}

}  // namespace sort
