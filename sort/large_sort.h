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

#include "sort/index_writer.h"
#include "textbase/limits.h"
#include "textbase/runtime.h"
#include "textbase/transient_files.h"

namespace sort {

struct LargeSortPlan {
  std::string h_dir;                   // placement directory of the work files
  std::string base;                    // the base name as kept from the command line
  std::array<std::string, 2> run_names;  // the run files in the R and X directories
};

// Indexes every hash set 'A' to 'Z' whose work file exists: writes
// "Indexing <c> terms...", sorts the set into the index writer, ends the
// set's index output, reports the terms that kept only their first
// citations, and deletes the work file. The work files are held by `held`
// from the start, so a stop leaves none of them behind. Returns the number
// of citations read.
int64_t index_sets_large(textbase::Runtime& rt, const textbase::Limits& limits, const LargeSortPlan& plan,
                         textbase::TransientFiles& held, IndexWriter& w);

}  // namespace sort
