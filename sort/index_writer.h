// The index writer of QUORSORT: turns the sorted, duplicate-free stream of
// CITRECs, hash set after hash set, into <base>.QUL (one DOCLINE per record),
// <base>.QUI (one TERMREC per distinct term) and the in-memory HASHDIR.
//
// Calling order: the files are created and the buffers allocated by the
// program; POSTCITE for every record of a hash set's stream; at the end of
// each set FLUSHTERM, BIOFLUSHQUI, BIOFLUSHQUL in this order; after the last
// set the program closes the files and writes HASHDIR. Because the stream is
// sorted and free of duplicates, consecutive equal terms are exactly the
// citations of one term, in ascending document and line order, and a
// TERMREC's first citation always names the DOCLINE that began its term.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace sort {

// Records per buffer of each index file (45056 and 8192 bytes).
inline constexpr uint16_t kIndexBufferRecords = 2048;

struct IndexWriter {
  explicit IndexWriter(platform::Host& host) : qui(host), qul(host) {}

  platform::RecordFile qui;             // <base>.QUI, record size 22, open for the whole run
  platform::RecordFile qul;             // <base>.QUL, record size 4
  textbase::HashDir* hashdir = nullptr; // filled by SETHASHDIR
  // The rule the terms were cut by: a term it keeps out of the hash
  // directory sets no entry (QUORCITE's rule keeps none out).
  textbase::TermRule rule;
  // The records each buffer holds (QUORSORT's kIndexBufferRecords), and
  // whether both are written at the end of every hash set, as QUORSORT
  // does. The in-process build holds more and writes them only when full
  // and after the last set: the same files in a few writes. Set before
  // allocate_index_buffers.
  uint16_t buffer_records = kIndexBufferRecords;
  bool flush_each_set = true;
  std::unique_ptr<uint8_t[]> term_buffer;      // buffer_records encoded TERMRECs
  std::unique_ptr<uint8_t[]> citation_buffer;  // buffer_records encoded DOCLINEs
  uint16_t term_count = 0;      // TERMRECs in the term buffer
  uint16_t citation_count = 0;  // DOCLINEs in the citation buffer
  textbase::TERMREC pending;    // the term being collected
  bool pending_flag = false;    // cleared at the start of every hash set
  int64_t current_total = 0;    // DOCLINEs of the pending term so far
  // Terms of more citations than a count field holds (all of them are
  // written; the field saturates), with their true counts, in index order;
  // the program reports and clears them after each set.
  struct Overfull {
    textbase::Term term;
    int64_t citations;
  };
  std::vector<Overfull> overfull;
  // The term of the last record taken: 16 spaces at the start, never reset;
  // no record's term equals it, so the first record always begins a term.
  textbase::Term previous = textbase::make_term("");
  int32_t terms_written = 0;     // TERMRECs appended, program-wide
  int32_t doclines_written = 0;  // DOCLINEs appended, program-wide
  bool disk_full = false;  // a short write is stopping the run: no sort work file is to stay
  std::span<const std::string> sort_runs;  // the sort's run files, removed by such a stop
};

// Allocates the term buffer, then the citation buffer; a heap that cannot
// supply them is the run-time error stop.
void allocate_index_buffers(textbase::Runtime& rt, IndexWriter& w);

// Takes the next record of the sorted stream into the index. Every
// citation is written; a term of more than 65535 has the saturated count
// field (textbase::kSaturatedCount) and goes on `overfull`. The DOCLINE
// beyond the 32-bit citation count of <base>.QUL is the error stop "Maximum
// of 2147483647 citations in the index exceeded.".
void POSTCITE(textbase::Runtime& rt, IndexWriter& w, const textbase::CITREC& r);
// The same for a record as it stands in a run file (20 bytes).
void POSTCITE(textbase::Runtime& rt, IndexWriter& w, const uint8_t* rec);

// Appends one DOCLINE to the citation buffer, writing the buffer when full.
void PUTDOCLINE(textbase::Runtime& rt, IndexWriter& w, const textbase::DOCLINE& d);

// Block-writes the citation buffer to <base>.QUL; fewer records written than
// asked is the error stop "BIOFLUSHQUL: Requested # of records not flushed".
void BIOFLUSHQUL(textbase::Runtime& rt, IndexWriter& w);

// Puts the pending TERMREC, if any, into the term buffer. It never writes
// the buffer itself: its callers always call BIOFLUSHQUI next.
void FLUSHTERM(IndexWriter& w);

// The end of a hash set's stream: FLUSHTERM, then BIOFLUSHQUI and
// BIOFLUSHQUL when the writer flushes each set (or a buffer is full).
void end_of_set(textbase::Runtime& rt, IndexWriter& w);

// Writes one line for each term of `overfull`, "Term <term> has <n>
// citations; all are indexed, the DOS edition reads the first 65535.", and
// clears the list.
void report_overfull(textbase::Runtime& rt, IndexWriter& w);

// Block-writes the term buffer to <base>.QUI; fewer records written than
// asked is the error stop "BIOFLUSHQUI: Requested # of records not flushed".
void BIOFLUSHQUI(textbase::Runtime& rt, IndexWriter& w);

}  // namespace sort
