// A sorted run of citation keys packed for holding in memory: a build
// keeps every part's citations until its sort, and at 24 bytes a key the
// citations of a large tree outgrow the memory held for them and must go
// through the work files; packed, they take about 4 bytes each.
//
// The run's keys ascend (term, then document and line) and none repeats.
// Each term is written once, as the bytes it shares with the term before
// it in the run (a count) and the rest but the spaces that fill it out (a
// count and the bytes), then the
// number of its keys and each key's document << 16 | line as the rise from
// the one before it (the first from 0), all counts as 7-bit groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sort/cit_key.h"

namespace sort {

struct PackedRun {
  std::vector<uint8_t> bytes;
  size_t keys = 0;
};

// Packs `run`, which must ascend with no key repeated.
PackedRun pack_run(const std::vector<CitKey>& run);
// Appends the keys of `packed` to `keys`.
void unpack_run(const PackedRun& packed, std::vector<CitKey>& keys);

}  // namespace sort
