// The term exclusion table: terms QUORCITE never cites, read once from a
// text file of one term per line, sorted, and indexed by a 26 x 26 bucket
// index on the first two letters so that a lookup compares a term only with
// the entries that begin with the same two letters.
//
// From each line only the letters count: upper-cased, every non-letter
// dropped, the first 16 letters kept and padded with spaces. Every line gives
// one entry, an empty line included, so an empty file gives one entry.
//
// Choices made where the behaviour was open:
// - With the DOS limits at most 1024 entries are kept. Further lines are
//   not taken; a warning says how many lines the table could not hold. The
//   large limits keep every line (the table's capacity is 0, no cap).
// - Bucket counts are 16 bits wide, so a bucket holding more than 255
//   entries is still searched in full.
// - An entry with a non-letter (a space) in its first or second place comes
//   from an empty line or a single letter. It can never equal a term of 3 or
//   more letters, and in sorted order it does not stand with the entries of
//   any bucket, so it is left out of the bucket index: every bucket is one
//   unbroken run of the sorted table and such entries never disturb a lookup.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "textbase/records.h"
#include "textbase/runtime.h"

namespace cite {

inline constexpr int kMaxExclusions = 1024;
inline constexpr int kBuckets = 26 * 26;

struct ExclusionTable {
  explicit ExclusionTable(int32_t max_entries = kMaxExclusions) : capacity(max_entries) {}

  int32_t capacity;                      // entries the table takes; 0 = no cap
  std::vector<textbase::Term> entries{1};  // 1-based; entry 0 unused
  int32_t count = 0;
  int32_t lines_dropped = 0;  // lines beyond the table's capacity
  // Bucket of letters (a, b) at (a - 'A') * 26 + (b - 'A'): number of its
  // first entry (0 = empty bucket) and number of its entries.
  std::array<int32_t, kBuckets> bucket_first{};
  std::array<int32_t, kBuckets> bucket_count{};
};

// Reads the file (opened read-only, file mode read/write again afterwards)
// into the table. Failure to open or read it is the run-time error stop.
void LOADEXCLUSION(textbase::Runtime& rt, std::string_view name, ExclusionTable& table);

// A table loaded from the file, sorted and indexed, ready for ISEXCLUDED;
// its capacity is the run's limits' (1024, or no cap with the large limits).
// A heap that cannot hold it is the run-time error stop.
std::unique_ptr<ExclusionTable> load_exclusion(textbase::Runtime& rt, std::string_view name);

// The entry a line of the exclusion file gives.
textbase::Term exclusion_entry(std::string_view line);

// Sorts entries 1 to count ascending, byte by byte.
void SORTEXCLUSION(ExclusionTable& table);

// Builds the bucket index over the sorted table.
void INDEXEXCLUSION(ExclusionTable& table);

// The number of the last entry equal to `term`, 0 when none is. Only the
// entries of the term's bucket are compared.
int32_t ISEXCLUDED(const ExclusionTable& table, const textbase::Term& term);

}  // namespace cite
