// The hash-set work files through which QUORCITE hands its citations to
// QUORSORT: the writer side (QUORCITE) and the names and layout both sides
// share.
//
// File format. There is one work file per hash set, 'A' to 'Z'. The file of
// set c is named  <H directory><base name>.I$<c>  (the H placement directory,
// empty or ending in a backslash, then the base name exactly as kept from the
// command line, then ".I$" and the upper-case letter); names are never cut.
// A work file is a plain sequence of 20-byte CITRECs (textbase/records.h)
// with no header: bytes 0..15 the term (upper-case letters, 3 to 16 of them,
// padded with spaces), bytes 16..17 the document number and 18..19 the line
// within the document, both 16-bit little-endian and 1-based. A record
// belongs to the set of its term's first letter. Within a file the records
// stand in citing order: non-decreasing document and line, and within a line
// in the order the terms ended; a term cited twice in one line gives two
// identical records. Nothing is sorted or merged here. A set to which nothing
// was cited is an empty file. A file whose size is not a multiple of 20 can
// only come from a short write on a full disk; its trailing partial record is
// not a record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/strings.h"

namespace textbase {

inline constexpr int kHashSets = 26;
// Records buffered per set before one block write (10240 bytes).
inline constexpr int kSetBufferRecords = 512;
// A progress report is written every this many cited terms.
inline constexpr int32_t kProgressEvery = 250;

// The set a term belongs to: its first character when that is 'A' to 'Z',
// otherwise 'Z'.
inline char hash_set_of(const Term& term) { return is_letter(term[0]) ? term[0] : 'Z'; }

// The work file name of set `set` ('A' to 'Z').
std::string work_file_name(std::string_view h_dir, std::string_view base, char set);

// The writer state: 26 open work files, a buffer of 512 encoded records and
// a count for each, and the run's count of cited terms. The caller keeps
// `lines_read` and `lines_total` current for the progress report.
struct CitationSets {
  explicit CitationSets(platform::Host& host);

  struct Set {
    explicit Set(platform::Host& host) : file(host) {}
    platform::RecordFile file;
    std::unique_ptr<uint8_t[]> buffer;  // kSetBufferRecords * kCitRecSize bytes
    uint16_t count = 0;
  };
  std::array<std::unique_ptr<Set>, kHashSets> sets;
  int32_t cited = 0;        // every CITREC handed to CITE
  int32_t lines_read = 0;   // text lines read so far
  int32_t lines_total = 0;  // lines of <base>.QUT

  Set& of(char set) { return *sets[static_cast<size_t>(set - 'A')]; }
};

// Allocates the 26 buffers, then creates the 26 work files (record size 20,
// file mode read/write), replacing files of those names, and keeps them open.
// A failed allocation or create is the run-time error stop; files created
// before the failure stay behind.
void OPENSETS(Runtime& rt, CitationSets& sets, std::string_view h_dir, std::string_view base);

// Puts one record into its set's buffer, writes the set when the buffer is
// full, and every 250 cited terms writes "Indexed N terms [P% complete]."
// ended by a carriage return alone, so the next report overwrites it.
void CITE(Runtime& rt, CitationSets& sets, const CITREC& record);
// The progress report CITE writes after the citation numbered `cited`,
// made while line `lines_read` of `lines_total` was being scanned.
void write_progress(Runtime& rt, int64_t cited, int32_t lines_read, int32_t lines_total);
std::string progress_text(int64_t cited, int32_t lines_read, int32_t lines_total);

// Appends `count` records of set `set`, already encoded and in citing
// order, after the ones CITE has buffered: the file holds what CITE would
// have written for them one by one. A short write ends the run as in
// FLUSHSET; a failed write is the run-time error stop.
void CITEBLOCK(Runtime& rt, CitationSets& sets, char set, const uint8_t* records, size_t count);

// Writes the buffered records of one set with one block write. A write that
// comes back short writes "*WARNING* Requested # of recs not flushed for <c>
// hash!", removes every work file (discard_sets) and ends the run with
// "*ERROR* Disk full writing <work file>" (textbase/disk_full.h); a failed
// write is the run-time error stop.
void FLUSHSET(Runtime& rt, CitationSets& sets, char set);
// What FLUSHSET does once the block write of `wanted` records of set `set`
// has answered `e` with `done` records written: the run-time error stop for
// a failed write, the stop above for a short one, nothing otherwise.
void set_written(Runtime& rt, CitationSets& sets, char set, platform::ErrorCode e, size_t done, size_t wanted);

// Closes and removes every work file created so far.
void discard_sets(Runtime& rt, CitationSets& sets);

// Flushes every set 'A' to 'Z', then closes the 26 files in the same order.
void CLOSESETS(Runtime& rt, CitationSets& sets);

}  // namespace textbase
