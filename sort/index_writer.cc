#include "sort/index_writer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "textbase/allocate.h"
#include "textbase/disk_full.h"

namespace sort {

using namespace textbase;

namespace {

// The pending TERMREC, complete now, goes into the next slot of the term buffer.
void store_pending(IndexWriter& w) {
  w.pending.count = count_field(w.current_total);
  if (w.current_total > kSaturatedCount) w.overfull.push_back({w.pending.term, w.current_total});
  ++w.term_count;
  ++w.terms_written;
  encode(w.pending, w.term_buffer.get() + static_cast<size_t>(w.term_count - 1) * kTermRecSize);
  w.current_total = 0;
  w.pending_flag = false;
}

// Writes the `count` records buffered for `file` and empties the buffer; a
// short write removes the sort's work files and is the disk-full stop with
// `error`.
void flush_buffer(Runtime& rt, IndexWriter& w, platform::RecordFile& file, const uint8_t* buffer, uint16_t& count,
                  std::string_view error) {
  if (count == 0) return;
  size_t done = 0;
  check(rt, file.write_block(buffer, count, done), file);
  if (done < count) {
    w.disk_full = true;
    remove_work_files(rt, w.sort_runs);
    disk_full_stop(rt, file.name(), error);
  }
  count = 0;
}

}  // namespace

void allocate_index_buffers(Runtime& rt, IndexWriter& w) {
  w.term_buffer = allocate_bytes(rt, size_t{w.buffer_records} * kTermRecSize);
  w.citation_buffer = allocate_bytes(rt, size_t{w.buffer_records} * kDocLineSize);
}

namespace {

// True when the 16 term bytes at `a` and `b` are equal.
inline bool same_term(const void* a, const void* b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a, 8);
  std::memcpy(&a1, static_cast<const uint8_t*>(a) + 8, 8);
  std::memcpy(&b0, b, 8);
  std::memcpy(&b1, static_cast<const uint8_t*>(b) + 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// A further citation of the pending term.
inline void post_same_term(Runtime& rt, IndexWriter& w, const DOCLINE& where) {
  ++w.current_total;
  PUTDOCLINE(rt, w, where);
}

}  // namespace

void POSTCITE(Runtime& rt, IndexWriter& w, const CITREC& r) {
  if (same_term(r.term.data(), w.previous.data())) {
    post_same_term(rt, w, r.where);
    return;
  }
  // The DOCLINE goes out first, so a new term's first citation is its number.
  PUTDOCLINE(rt, w, r.where);
  if (w.pending_flag) {
    store_pending(w);
    if (w.term_count >= w.buffer_records) BIOFLUSHQUI(rt, w);
  }
  if (w.rule.in_hash_directory(r.term)) SETHASHDIR(*w.hashdir, r.term, w.terms_written + 1);
  w.pending.term = r.term;
  w.pending.first = w.doclines_written;
  w.current_total = 1;
  w.pending_flag = true;
  w.previous = r.term;
}

void POSTCITE(Runtime& rt, IndexWriter& w, const uint8_t* rec) {
  if (same_term(rec, w.previous.data())) {
    post_same_term(rt, w, decode_docline(rec + 16));
    return;
  }
  POSTCITE(rt, w, decode_citrec(rec));
}

void PUTDOCLINE(Runtime& rt, IndexWriter& w, const DOCLINE& d) {
  // A TERMREC's first citation is 32 bits: the last ceiling of an index.
  if (w.doclines_written == INT32_MAX) ERRORSTOP(rt, "Maximum of 2147483647 citations in the index exceeded.");
  ++w.doclines_written;
  ++w.citation_count;
  encode(d, w.citation_buffer.get() + static_cast<size_t>(w.citation_count - 1) * kDocLineSize);
  if (w.citation_count >= w.buffer_records) BIOFLUSHQUL(rt, w);
}

void BIOFLUSHQUL(Runtime& rt, IndexWriter& w) {
  flush_buffer(rt, w, w.qul, w.citation_buffer.get(), w.citation_count,
               "BIOFLUSHQUL: Requested # of records not flushed");
}

void FLUSHTERM(IndexWriter& w) {
  if (w.pending_flag) store_pending(w);
}

void end_of_set(Runtime& rt, IndexWriter& w) {
  FLUSHTERM(w);
  // A full term buffer is written before the next set stores a term in it.
  if (w.flush_each_set || w.term_count >= w.buffer_records) BIOFLUSHQUI(rt, w);
  if (w.flush_each_set) BIOFLUSHQUL(rt, w);
}

void report_overfull(Runtime& rt, IndexWriter& w) {
  for (const IndexWriter::Overfull& o : w.overfull) {
    std::string term(o.term.data(), o.term.size());
    term.erase(term.find_last_not_of(' ') + 1);
    writeln(rt, "Term " + term + " has " + std::to_string(o.citations) + " citations; all are indexed, the DOS " +
                    "edition reads the first " + std::to_string(kSaturatedCount) + ".");
  }
  w.overfull.clear();
}

void BIOFLUSHQUI(Runtime& rt, IndexWriter& w) {
  flush_buffer(rt, w, w.qui, w.term_buffer.get(), w.term_count, "BIOFLUSHQUI: Requested # of records not flushed");
}

}  // namespace sort
