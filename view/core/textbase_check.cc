/*
 * Tests whether the five files of a textbase fit together, and ends the program at the first
 * mismatch with a message naming the file. The first pass compares file sizes, then the first and
 * last term records with the number of citations, so st.qui and st.qul must already be open. The
 * second needs the document table and hash directory in memory and holds their entries against the
 * record counts of the open text and term files. A document table shorter than its file is only
 * reported, not a stop.
 */
#include "view/core/textbase_check.h"

#include <array>
#include <cstdint>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace view {

namespace {

[[noreturn]] void fault_stop(ViewState& st, TextbaseFault fault) {
  textbase::ERRORSTOP(st.rt, textbase_fault_message(fault, st.names));
}

// The size in bytes of a file of the set, opened once more read-only as an
// untyped file. A failure is the run-time error stop.
uint64_t bytes_of(ViewState& st, const std::string& name, textbase::CallSite where = textbase::CallSite::here()) {
  textbase::Runtime& rt = st.rt;
  platform::RecordFile f(rt.host);
  // Record size 1 makes size() a count of bytes, so a part record at the end shows up: 170 bytes
  // are two 82-byte lines and a remainder of 6.
  textbase::check(rt, f.open(name, 1, platform::OpenMode::ReadOnly), f, where);
  uint64_t bytes = 0;
  textbase::check(rt, f.size(bytes), f, where);
  textbase::check(rt, f.close(), f, where);
  return bytes;
}

uint64_t records_of(ViewState& st, platform::RecordFile& f) {
  uint64_t records = 0;
  textbase::check(st.rt, f.size(records), f);
  return records;
}

// n runs from 1 to the record count, while seek counts from 0; n = 0 would wrap to a huge
// position. The call moves the file position of st.qui.
textbase::TERMREC termrec_at(ViewState& st, uint64_t n) {
  std::array<uint8_t, textbase::kTermRecSize> buf;
  textbase::check(st.rt, st.qui.seek(n - 1), st.qui);
  textbase::check(st.rt, st.qui.read_record(buf.data()), st.qui);
  return textbase::decode_termrec(buf.data());
}

}  // namespace

// The sizes are written out in these texts, apart from the constants the checks use, so a changed
// record size has to be changed in both places.
std::string textbase_fault_message(TextbaseFault fault, const textbase::FileNames& n) {
  switch (fault) {
    case TextbaseFault::kTextRecords:
      return "QUOR text file " + n.qut + " is not a file of 82-byte line records";
    case TextbaseFault::kDocRecords:
      return "QUOR document file " + n.qud + " is not a file of 1698-byte document records";
    case TextbaseFault::kHashSize:
      return "QUOR index file " + n.quq + " is not a hash directory of 62504 bytes";
    case TextbaseFault::kTermRecords:
      return "QUOR index file " + n.qui + " is not a file of 22-byte term records";
    case TextbaseFault::kCitationRecords:
      return "QUOR index file " + n.qul + " is not a file of 4-byte citation records";
    case TextbaseFault::kCitationsOfTerms:
      return "QUOR index file " + n.qul + " does not match " + n.qui;
    case TextbaseFault::kDocsOutsideText:
      return "QUOR document file " + n.qud + " does not match " + n.qut;
    case TextbaseFault::kDocsOutOfOrder:
      return "QUOR document file " + n.qud + " is out of order";
    case TextbaseFault::kHashEntries:
      return "QUOR index file " + n.quq + " does not match " + n.qui;
  }
  return {};
}

void check_textbase_files(ViewState& st) {
  const textbase::FileNames& n = st.names;
  if (bytes_of(st, n.qut) % textbase::kLineRecSize != 0) fault_stop(st, TextbaseFault::kTextRecords);
  if (bytes_of(st, n.qud) % textbase::kDocRecSize != 0) fault_stop(st, TextbaseFault::kDocRecords);
  if (bytes_of(st, n.quq) != textbase::kHashDirSize) fault_stop(st, TextbaseFault::kHashSize);
  if (bytes_of(st, n.qui) % textbase::kTermRecSize != 0) fault_stop(st, TextbaseFault::kTermRecords);
  if (bytes_of(st, n.qul) % textbase::kDocLineSize != 0) fault_stop(st, TextbaseFault::kCitationRecords);

  // The citation groups follow one another from the first DOCLINE to the
  // last; the groups in between are checked when they are read.
  const uint64_t terms = records_of(st, st.qui), citations = records_of(st, st.qul);
  // Without terms there is no record 1 to read, so this case is settled here: the citation file
  // must be empty too.
  if (terms == 0) {
    if (citations != 0) fault_stop(st, TextbaseFault::kCitationsOfTerms);
    return;
  }
  const textbase::TERMREC first = termrec_at(st, 1);
  const textbase::TERMREC last = terms == 1 ? first : termrec_at(st, terms);
  // first counts citations from 1, so the group ends at first + count - 1: a last term with first
  // 9 and count 3 ends at 11, and the file must hold exactly 11. The sum is made in 64 bits so
  // that large values from a damaged record do not wrap.
  const int64_t end = int64_t{last.first} + last.count - 1;
  if (first.first != 1 || end != static_cast<int64_t>(citations)) fault_stop(st, TextbaseFault::kCitationsOfTerms);
}

void check_textbase_tables(ViewState& st) {
  const textbase::DOCTABLE& docs = *st.docs;
  const int64_t lines = static_cast<int64_t>(records_of(st, st.qut));
  // Each document lies inside the text, and begins where the one before it
  // ends or later; document 1 begins at line 1, so every line address of
  // the text has its document.
  int64_t next = 1;
  for (int d = 1; d <= docs.count; ++d) {
    const int64_t first = docs[d].first_line, count = docs[d].line_count;
    if (first < 1 || first + count - 1 > lines) fault_stop(st, TextbaseFault::kDocsOutsideText);
    if (d == 1 ? first != 1 : first < next) fault_stop(st, TextbaseFault::kDocsOutOfOrder);
    next = first + count;
  }

  const int64_t terms = static_cast<int64_t>(records_of(st, st.qui));
  for (int h = 1; h <= textbase::kHashEntries; ++h) {
    const int32_t entry = st.hashdir->entry(h);
    // Terms count from 1, and 0 is accepted as well: with 500 terms, 0 to 500 pass, while -1 and
    // 501 stop.
    if (entry < 0 || entry > terms) fault_stop(st, TextbaseFault::kHashEntries);
  }
}

std::string documents_cut_message(ViewState& st) {
  // An empty string tells the caller there is nothing to report, here because no table is loaded
  // or the document file is not open.
  if (!st.docs || !st.qud.is_open()) return {};
  const uint64_t records = records_of(st, st.qud);
  if (records <= static_cast<uint64_t>(st.docs->count)) return {};
  return st.names.qud + " holds " + std::to_string(records) + " documents: only the first " +
         std::to_string(st.docs->count) + " are loaded";
}

}  // namespace view
