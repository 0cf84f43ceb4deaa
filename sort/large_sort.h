// QUORSORT's hash-set loop with the large limits: no capacity per set. Each
// set is sorted by the external sort (external_sort.h) with bounded memory,
// and up to Limits::sort_workers sets are read and sorted ahead of the one
// being indexed, each on a thread of its own (which takes no signals). Only
// the sorting runs on those threads: every file operation, every line on
// the screen and every record of the index happens on the calling thread,
// in set order, so the files and the screen come out as a
// one-set-at-a-time run would write them.
//
// Memory: at most sort_workers sets of at most sort_run_records records are
// held at once, plus the merge buffers of one set that spills.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sort/cit_key.h"
#include "sort/index_writer.h"
#include "sort/packed_run.h"
#include "textbase/citation_files.h"
#include "textbase/limits.h"
#include "textbase/runtime.h"
#include "textbase/transient_files.h"

namespace sort {

struct LargeSortPlan {
  std::string h_dir;                   // placement directory of the work files
  std::string base;                    // the base name as kept from the command line
  std::array<std::string, 2> run_names;  // the run files in the R and X directories
  // The rule the work files' terms were cut by, which says what a valid
  // record of a set is (QUORCITE's for the utilities).
  textbase::TermRule rule;
  // When given: the lengths of the runs each set's work file holds one
  // after another, each sorted and free of duplicates, in text order (as
  // text_run_order takes them). A set larger than one run is then merged
  // from its work file as it stands, with no run files; a set whose runs do
  // not add up to its records is sorted as any other.
  const std::array<std::vector<uint64_t>, textbase::kHashSets>* text_runs = nullptr;
};

// Indexes every hash set 'A' to 'Z' whose work file exists: writes
// "Indexing <c> terms...", sorts the set into the index writer, ends the
// set's index output, reports the terms that kept only their first
// citations, and deletes the work file. The work files are held by `held`
// from the start, so a stop leaves none of them behind. Returns the number
// of citations read.
int64_t index_sets_large(textbase::Runtime& rt, const textbase::Limits& limits, const LargeSortPlan& plan,
                         textbase::TransientFiles& held, IndexWriter& w);

// The citations of a run kept in memory in place of the work files: for
// each hash set, runs of keys, each sorted and free of duplicates, in text
// order (as text_run_order takes them: a run a part of the text), as keys
// or packed (packed_run.h; a large build packs them, about 4 bytes a
// citation against 24). The sort unpacks a set ahead of its turn, the sets
// taken ahead of the one being indexed holding fewer than
// kUnpackedAheadRecords keys together (72 MB) before another is taken.
struct HeldRun {
  std::vector<CitKey> keys;
  PackedRun packed;  // when keys is empty
  size_t size() const { return keys.empty() ? packed.keys : keys.size(); }
};
struct HeldSets {
  std::array<std::vector<HeldRun>, textbase::kHashSets> runs;
  uint64_t bytes = 0;  // of every run held, as it is held
  // Appends a run of set `set` ('A' to 'Z'); an empty one is dropped.
  void add(char set, std::vector<CitKey>&& run);
  void add(char set, PackedRun&& run);
  // The keys of the runs of set `set`, given up, one vector a run.
  std::vector<std::vector<CitKey>> take(char set);
};
// Moves the keys of `run` (unpacked) into `keys`.
void take_keys(HeldRun& run, std::vector<CitKey>& keys);
inline constexpr uint64_t kUnpackedAheadRecords = uint64_t{3} << 20;

// As index_sets_large, with every set taken from `sets` in place of its
// work file (each set is present, as an empty work file is). Up to
// Limits::sort_workers sets are prepared ahead, each on a thread that
// finds the order in which its runs' keys make one sorted stream; a set's
// runs are freed once it is indexed. The index is the
// one the same citations in work files give. Returns the number of
// citations the runs held.
int64_t index_held_sets_large(textbase::Runtime& rt, const textbase::Limits& limits, const LargeSortPlan& plan,
                              textbase::TransientFiles& held, HeldSets& sets, IndexWriter& w);

}  // namespace sort
