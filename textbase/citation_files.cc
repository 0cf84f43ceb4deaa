/*
 * Sorts citation records into one buffer per hash set and writes each buffer to that set's work
 * file in blocks. OPENSETS must run first, since it makes the buffers and the files; CITE and
 * CITEBLOCK then add records, and CLOSESETS writes what is still buffered. All of them share the
 * CitationSets state, and every block write passes through the same two tests: a failed write
 * stops the run, and a short one removes the work files before stopping it.
 */
#include "textbase/citation_files.h"

#include <vector>

#include "textbase/allocate.h"
#include "textbase/disk_full.h"
#include "textbase/format.h"
#include "textbase/strings.h"

namespace textbase {

std::string work_file_name(std::string_view h_dir, std::string_view base, char set) {
  std::string name;
  name.reserve(h_dir.size() + base.size() + 4);
  name.append(h_dir);
  name.append(base);
  name.append(".I$");
  name.push_back(set);
  return name;
}

// Only the set objects are made here; their buffers stay null until OPENSETS, so no record may be
// cited before it.
CitationSets::CitationSets(platform::Host& host) {
  for (auto& s : sets) s = std::make_unique<Set>(host);
}

void OPENSETS(Runtime& rt, CitationSets& sets, std::string_view h_dir, std::string_view base) {
  constexpr size_t bytes = static_cast<size_t>(kSetBufferRecords) * kCitRecSize;
  for (char c = 'A'; c <= 'Z'; ++c) {
    CitationSets::Set& s = sets.of(c);
    // All the buffers come before the first file, so a refused allocation stops the run with no
    // work file made.
    s.buffer = allocate_bytes(rt, bytes);
    s.count = 0;
  }
  SETREADWRITE(rt);
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(work_file_name(h_dir, base, c));
  rt.host.will_make(names);
  for (char c = 'A'; c <= 'Z'; ++c)
    check(rt, sets.of(c).file.create(names[static_cast<size_t>(c - 'A')], kCitRecSize), sets.of(c).file);
}

void CITE(Runtime& rt, CitationSets& sets, const CITREC& record) {
  char c = hash_set_of(record.term);
  CitationSets::Set& s = sets.of(c);
  ++s.count;
  ++sets.cited;
  // The count was raised first, so the record goes to slot count - 1: the 512th fills slot 511 and
  // is flushed at once, which leaves slot 0 for the next.
  encode(record, s.buffer.get() + static_cast<size_t>(s.count - 1) * kCitRecSize);
  if (s.count >= kSetBufferRecords) FLUSHSET(rt, sets, c);
  if (sets.cited % kProgressEvery == 0) write_progress(rt, sets.cited, sets.lines_read, sets.lines_total);
}

void write_progress(Runtime& rt, int64_t cited, int32_t lines_read, int32_t lines_total) {
  write(rt, progress_text(cited, lines_read, lines_total));
}

std::string progress_text(int64_t cited, int32_t lines_read, int32_t lines_total) {
  // Multiplying by 100.0 makes the division a real one: 30 lines of 120 give 25.0. A total of zero
  // gives 0 instead of dividing by it.
  double share = lines_total > 0 ? lines_read * 100.0 / lines_total : 0.0;
  return "Indexed " + std::to_string(cited) + " terms [" + real_field(share, 5, 3) + "% complete].\r";
}

namespace {

// A write to set `set` came back short.
[[noreturn]] void short_set_write(Runtime& rt, CitationSets& sets, char set) {
  writeln(rt, std::string("*WARNING* Requested # of recs not flushed for ") + set + " hash!");
  // Work files without those citations would give an index that lacks
  // them: none is left for QUORSORT.
  const std::string name = sets.of(set).file.name();
  discard_sets(rt, sets);
  disk_full_stop(rt, name);
}

}  // namespace

void FLUSHSET(Runtime& rt, CitationSets& sets, char set) {
  CitationSets::Set& s = sets.of(set);
  if (s.count == 0) return;
  size_t done = 0;
  platform::ErrorCode e = s.file.write_block(s.buffer.get(), s.count, done);
  set_written(rt, sets, set, e, done, s.count);
  s.count = 0;
}

void set_written(Runtime& rt, CitationSets& sets, char set, platform::ErrorCode e, size_t done, size_t wanted) {
  check(rt, e, sets.of(set).file);
  if (done < wanted) short_set_write(rt, sets, set);
}

void discard_sets(Runtime& rt, CitationSets& sets) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    platform::RecordFile& f = sets.of(c).file;
    // An empty name marks a set whose file was not created, so there is nothing to remove. A file
    // that is already closed is still removed.
    if (f.name().empty()) continue;
    if (f.is_open()) f.close();
    rt.host.remove(f.name());
  }
}

void CITEBLOCK(Runtime& rt, CitationSets& sets, char set, const uint8_t* records, size_t count) {
  if (count == 0) return;
  // The buffered records were cited earlier, so they must reach the file before this block or the
  // citing order would break.
  FLUSHSET(rt, sets, set);
  CitationSets::Set& s = sets.of(set);
  size_t done = 0;
  check(rt, s.file.write_block(records, count, done), s.file);
  if (done < count) short_set_write(rt, sets, set);
  sets.cited += static_cast<int32_t>(count);
}

void CLOSESETS(Runtime& rt, CitationSets& sets) {
  // Every buffer is written before any file is closed.
  for (char c = 'A'; c <= 'Z'; ++c) FLUSHSET(rt, sets, c);
  for (char c = 'A'; c <= 'Z'; ++c) check(rt, sets.of(c).file.close(), sets.of(c).file);
}

}  // namespace textbase
