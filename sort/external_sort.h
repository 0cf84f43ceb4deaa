// The sort of the large limits: a hash set of any size sorted with bounded
// memory. The set is cut into runs of at most Limits::sort_run_records
// records, each sorted in memory and freed of duplicates; a set that fits in
// one run never touches the disk. Larger sets spill their runs to two run
// files, one in the R and one in the X placement directory (runs take turns
// between them), and the runs are merged k-way (at most
// Limits::sort_merge_ways at once, in further passes when there are more)
// into one sorted, duplicate-free stream. The stream is exactly the one the
// DOS sort gives, so the index is byte for byte the same.
//
// Run files are held by the program's TransientFiles from their creation to
// their removal at the end of the set, so a stop leaves none behind.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "sort/cit_key.h"
#include "textbase/limits.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"
#include "textbase/transient_files.h"

namespace sort {

// Receives the sorted, duplicate-free stream of one hash set.
class CitationSink {
 public:
  virtual ~CitationSink() = default;
  virtual void take(const CitKey& key) = 0;
};

// Sorts `keys` and drops repeated keys (equal keys are identical records).
void sort_unique(std::vector<CitKey>& keys);

// A stretch of one run: keys `begin` to `end` (not included) of run `run`.
struct RunSlice {
  uint32_t run;
  uint32_t begin, end;
};

// The order in which to take the keys of runs, each sorted and free of
// duplicates and given in text order (a term's citations in a run all stand
// after its citations in the runs before), so that they come out sorted and
// free of duplicates: the terms in order, each term's citations run by run.
// False, with `order` incomplete, for runs out of text order.
bool text_run_order(const std::vector<std::vector<CitKey>>& runs, std::vector<RunSlice>& order);

// Appends the keys of the 20-byte records in `records` to `keys`. False
// when a record does not belong to hash set `set` (the keys before it are
// kept).
bool keys_of(std::span<const uint8_t> records, char set, std::vector<CitKey>& keys,
             textbase::TermRule rule = {});

// Reads up to `max` records of hash set `set` from `work`, appending their
// keys to `keys`. Returns the number read; `invalid` is set when a record
// does not belong to the set (the records before it are kept).
platform::ErrorCode read_keys(platform::RecordFile& work, char set, size_t max, std::vector<CitKey>& keys,
                              size_t& read, bool& invalid, textbase::TermRule rule = {});

// The runs of one hash set that does not fit in memory.
class SpilledRuns {
 public:
  // `names` are the run files' names in the R and X directories.
  SpilledRuns(textbase::Runtime& rt, const textbase::Limits& limits, textbase::TransientFiles& held,
              const std::array<std::string, 2>& names);
  SpilledRuns(const SpilledRuns&) = delete;
  SpilledRuns& operator=(const SpilledRuns&) = delete;

  // Writes one sorted, duplicate-free run.
  void spill(std::span<const CitKey> run);
  // Merges every run into `sink`, dropping the duplicates that meet across
  // runs, then closes and removes the run files.
  void merge_into(CitationSink& sink);

  size_t runs() const { return runs_.size(); }

 private:
  struct Run {
    int file;        // 0: the R file, 1: the X file
    uint64_t start;  // first record
    uint64_t count;  // records
  };
  class Writer;
  // Creates run file `file` (0: R, 1: X) at its first use.
  void open_file(int file);
  void merge(std::span<const Run> runs, CitationSink& sink);

  textbase::Runtime& rt_;
  const textbase::Limits& limits_;
  textbase::TransientFiles& held_;
  std::array<std::string, 2> names_;
  std::array<platform::RecordFile, 2> files_;
  std::array<uint64_t, 2> ends_{};  // records written to each file
  std::vector<Run> runs_;
  std::vector<uint8_t> block_;      // one block of file records
};

}  // namespace sort
