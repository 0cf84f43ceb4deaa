// The first stage of QUORSORT's sort: a hash set's work file (up to 8192
// CITRECs in text order) is cut into at most two runs. Each run is up to two
// tournament areas of 2048 records, each area sorted in memory; a single area
// is written out directly (WRITETAREA1), two through a tournament that always
// takes the smallest head (MERGETAREAS, DRAINTAREA). Every run file is sorted
// by CITLESS and free of duplicates. The second stage, merging the runs from
// disk into the index writer, is disk_merge.h.
//
// Records stay in their file form here, 20 bytes each, so that "equal" means
// all 20 bytes equal, which is what makes two citations duplicates.
#pragma once

#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "sort/cit_key.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace sort {

inline constexpr uint16_t kAreaRecords = 2048;  // CITRECs per tournament area (40960 bytes)
inline constexpr int kMaxAreas = 2;             // tournament areas per run
inline constexpr int kMaxRuns = 2;              // runs per hash set
// CITRECs one hash set may hold.
inline constexpr int32_t kSortCapacity = kAreaRecords * kMaxAreas * kMaxRuns;

// A CITREC as it stands in the files.
using CitBytes = std::array<uint8_t, textbase::kCitRecSize>;

// All 20 bytes 255: above every CITREC QUORCITE writes (their terms hold only
// letters and spaces). As the last record it means nothing passed on yet; as
// a run's head it marks a finished run.
inline constexpr CitBytes kHighValue = [] {
  CitBytes b{};
  b.fill(0xFF);
  return b;
}();

CitBytes citbytes_of(const textbase::CITREC& r);

// True when CITREC a comes before b: by term (16 bytes, unsigned), then
// document, then line (16-bit unsigned words at offsets 16 and 18).
// Inline: the sort and the merges spend much of their time here.
inline bool CITLESS(const uint8_t* a, const uint8_t* b) {
  uint64_t x = big_endian_u64(a), y = big_endian_u64(b);
  if (x != y) return x < y;
  x = big_endian_u64(a + 8);
  y = big_endian_u64(b + 8);
  if (x != y) return x < y;
  const uint16_t da = textbase::get_u16(a + 16), db = textbase::get_u16(b + 16);
  if (da != db) return da < db;
  return textbase::get_u16(a + 18) < textbase::get_u16(b + 18);
}
inline bool CITLESS(const CitBytes& a, const CitBytes& b) { return CITLESS(a.data(), b.data()); }

// True when two CITRECs are equal in all 20 bytes (the merges drop repeats).
inline bool same_record(const uint8_t* a, const uint8_t* b) {
  uint64_t a0, a1, b0, b1;
  uint32_t a2, b2;
  std::memcpy(&a0, a, 8);
  std::memcpy(&b0, b, 8);
  std::memcpy(&a1, a + 8, 8);
  std::memcpy(&b1, b + 8, 8);
  std::memcpy(&a2, a + 16, 4);
  std::memcpy(&b2, b + 16, 4);
  return ((a0 ^ b0) | (a1 ^ b1) | (a2 ^ b2)) == 0;
}

// True when the work file record can be indexed as one of hash set `set`:
// its term is 3 to 16 letters 'A' to 'Z' padded with spaces and begins with
// the set's letter. Anything else would break the order of the index.
bool belongs_to_set(const uint8_t* rec, char set);
// The same for a term rule: under QUORCITE's the check above; under the
// rule of today's words, 2 to 16 characters of letters, digits and
// underscores (not underscores alone), padded with spaces, beginning with
// the set's letter (or, in set A, with a digit; in set Z, with '_').
bool belongs_to_set(const uint8_t* rec, char set, textbase::TermRule rule);

// The state of the sort, program-wide and reused for every hash set.
struct SortState {
  explicit SortState(platform::Host& host)
      : run_files{platform::RecordFile(host), platform::RecordFile(host)},
        merge_files{platform::RecordFile(host), platform::RecordFile(host)} {}

  // Tournament areas, allocated when first needed and never freed.
  std::array<std::unique_ptr<uint8_t[]>, kMaxAreas> areas;
  uint8_t areas_allocated = 0;
  uint8_t areas_loaded = 0;                   // areas filled by the current XSplit
  std::array<uint16_t, kMaxAreas> area_count{};  // records loaded into each area
  // 1-based position of each area's next record in the tournament; 0 marks
  // a finished area.
  std::array<uint16_t, kMaxAreas> area_pos{};
  uint8_t run_count = 0;                      // runs made so far for this set; the run being written
  std::array<std::string, kMaxRuns> run_names;  // ISORT$.X$A and ISORT$.X$B with their directories
  bool disk_full = false;  // a short write is stopping the run: no sort work file is to stay
  std::array<platform::RecordFile, kMaxRuns> run_files;    // written one at a time
  std::array<platform::RecordFile, kMaxRuns> merge_files;  // read during the disk merge
  std::unique_ptr<uint8_t[]> run_buffer;      // kAreaRecords records waiting for the run file
  std::array<uint16_t, kMaxRuns> run_buffer_count{};
  // Each run of the disk merge, read whole from its sort work file.
  struct Run {
    std::vector<uint8_t> data;  // the run's records
    size_t count = 0;           // records in data
    size_t next = 0;            // the run's head: the next record to merge
  };
  std::array<Run, kMaxRuns> runs;
  std::array<bool, kMaxRuns> finished{};
  uint8_t finished_count = 0;
  uint8_t winner = 0;                         // 1-based number of the chosen area or run
  CitBytes last = kHighValue;                 // the record most recently passed on
  int64_t citations_read = 0;                 // CITRECs read from all work files
  char set = 'A';                             // the hash set being sorted
};

// Allocates the run output buffer; a heap that cannot supply it is the
// run-time error stop.
void allocate_run_buffer(textbase::Runtime& rt, SortState& s);

// Makes the next run from `work`: creates sort work file k (k = the new run
// count), reads up to two areas of 2048 records, sorts them and writes them
// to the run file as one sorted, duplicate-free run. A record that does not
// belong to the set stops with "Hash-index file <c> holds an invalid citation
// record."
void XSplit(textbase::Runtime& rt, SortState& s, platform::RecordFile& work);

// Sorts the first n records of an area by CITLESS in place (not stable,
// which is harmless: equal records are identical).
void SORTTAREA(uint8_t* area, uint16_t n);

// Writes the single loaded area to the run file, dropping duplicates, and
// closes the file. The records kept are written in one block (the area is
// reordered for it); fewer records written than kept stops with
// "WRITETAREA1: Unable to write record".
void WRITETAREA1(textbase::Runtime& rt, SortState& s);

// The tournament over the loaded areas into the run file, dropping
// duplicates; ties go to the lower-numbered area. Ends with DRAINTAREA.
void MERGETAREAS(textbase::Runtime& rt, SortState& s);

// Copies the rest of the last unfinished area, flushes and closes the run file.
void DRAINTAREA(textbase::Runtime& rt, SortState& s);

// Appends one record to the run output buffer, writing it when full.
void PUTRUNREC(textbase::Runtime& rt, SortState& s, const uint8_t* rec);

// Block-writes the run output buffer to the current run's file; fewer
// records written than asked stops with "BIOFLUSHQUIW: Requested # of
// records not flushed".
void BIOFLUSHQUIW(textbase::Runtime& rt, SortState& s);

}  // namespace sort
