#include "sort/disk_merge.h"

#include <string>

namespace sort {

using namespace textbase;

namespace {

platform::RecordFile& merge_file(SortState& s, int k) { return s.merge_files[static_cast<size_t>(k - 1)]; }
CitBytes& head(SortState& s, int k) { return s.heads[static_cast<size_t>(k - 1)]; }

bool at_end(Runtime& rt, platform::RecordFile& f) {
  bool end = false;
  check(rt, f.eof(end), f);
  return end;
}

void read_head(Runtime& rt, SortState& s, int k) { check(rt, merge_file(s, k).read_record(head(s, k).data()), merge_file(s, k)); }

void finish_run(Runtime& rt, SortState& s, int k) {
  s.finished[static_cast<size_t>(k - 1)] = true;
  head(s, k) = kHighValue;
  check(rt, merge_file(s, k).close(), merge_file(s, k));
  ++s.finished_count;
}

// Passes the record on unless it repeats the last one; true when passed.
bool pass_on(Runtime& rt, SortState& s, IndexWriter& w, const CitBytes& rec) {
  if (rec == s.last) return false;
  s.last = rec;
  POSTCITE(rt, w, decode_citrec(rec.data()));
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
  if (s.run_count == 1) {
    // One run is already sorted and free of duplicates: every record goes on.
    check(rt, merge_file(s, 1).open(s.run_names[0], kCitRecSize, rt.open_mode()), merge_file(s, 1));
    s.last = kHighValue;
    do {
      read_head(rt, s, 1);
      POSTCITE(rt, w, decode_citrec(head(s, 1).data()));
      s.last = head(s, 1);
    } while (!at_end(rt, merge_file(s, 1)));
    finish_run(rt, s, 1);
    return;
  }
  const int runs = s.run_count;
  s.last = kHighValue;
  for (int k = 1; k <= runs; ++k) {
    s.finished[static_cast<size_t>(k - 1)] = false;
    check(rt, merge_file(s, k).open(s.run_names[static_cast<size_t>(k - 1)], kCitRecSize, rt.open_mode()), merge_file(s, k));
    read_head(rt, s, k);
  }
  // A finished run's head is the high value, which loses every comparison.
  while (s.finished_count < runs - 1) {
    int winner = 1;
    for (int k = 2; k <= runs; ++k)
      if (CITLESS(head(s, k), head(s, winner))) winner = k;
    s.winner = static_cast<uint8_t>(winner);
    if (pass_on(rt, s, w, head(s, winner))) progress(rt, w);
    if (at_end(rt, merge_file(s, winner)))
      finish_run(rt, s, winner);
    else
      read_head(rt, s, winner);
  }
}

void DRAINRUN(Runtime& rt, SortState& s, IndexWriter& w) {
  int winner = 0;
  for (int k = 1; k <= s.run_count; ++k)
    if (!s.finished[static_cast<size_t>(k - 1)]) winner = k;
  s.winner = static_cast<uint8_t>(winner);
  platform::RecordFile& f = merge_file(s, winner);
  do {
    if (pass_on(rt, s, w, head(s, winner))) progress(rt, w);
    if (!at_end(rt, f)) read_head(rt, s, winner);
  } while (!at_end(rt, f));
  // The run's final record: already passed on when the loop began at the
  // end of the file, in which case it equals the last record and is skipped.
  pass_on(rt, s, w, head(s, winner));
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
