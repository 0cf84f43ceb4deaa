// A part of the text cited straight into sort keys: for each hash set, the
// part's citations sorted and free of duplicates, made on the citing thread
// so that the sort of a build only merges the parts (sort::HeldSets).
#pragma once

#include <array>
#include <vector>

#include "cite/exclusion.h"
#include "cite/part_citing.h"
#include "sort/cit_key.h"
#include "sort/packed_run.h"
#include "textbase/citation_files.h"
#include "textbase/runtime.h"

namespace quor {

struct SortedPart {
  std::array<std::vector<sort::CitKey>, textbase::kHashSets> sets;
  // With `packed`, each set's keys are in packed_sets (and `sets` empty).
  bool packed = false;
  std::array<sort::PackedRun, textbase::kHashSets> packed_sets;
  textbase::QUORADDR end_line = 0;
  cite::LongWords long_words;  // the part's words longer than 16 letters
};

// The citations of each set in the last part a thread cited: room for
// about as many is made in the next, so that the sets seldom grow by copy.
using SetSizes = std::array<size_t, textbase::kHashSets>;

// Cites `part` (its documents numbered as in the textbase) and sorts each
// set's citations, packing them with `pack`. `rt` and `sizes` are the
// calling thread's own.
SortedPart cite_part_sorted(textbase::Runtime& rt, const cite::Part& part, const cite::ExclusionTable* exclusion,
                            SetSizes& sizes, bool pack = false);

// The 20-byte records of `keys`, as a work file holds them.
std::vector<uint8_t> records_of(const std::vector<sort::CitKey>& keys);

}  // namespace quor
