#include "query/textbase_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query {

using textbase::Runtime;

namespace {

// Does not return, so callers need no path after it.
[[noreturn]] void fault_stop(Runtime& rt, const Textbase& tb, TextbaseFault fault) {
  textbase::ERRORSTOP(rt, textbase_fault_message(fault, tb.names));
}

// Counts in the record size the file was opened with, so the same call gives lines for .QUT and
// terms for .QUI.
uint64_t records_of(Runtime& rt, platform::RecordFile& f) {
  uint64_t records = 0;
  textbase::check(rt, f.size(records), f);
  return records;
}

// The size in bytes of a file of the set that is open.
uint64_t bytes_in(Runtime& rt, platform::RecordFile& f) {
  uint64_t bytes = 0;
  textbase::check(rt, f.bytes(bytes), f);
  return bytes;
}

// True when every DOCLINE of .QUL names a line of a loaded document. The
// file is looked at once, mapped when the host can map it, else read in
// blocks.
bool citations_inside_documents(Runtime& rt, Textbase& tb) {
  const textbase::DOCTABLE& docs = *tb.docs;
  const uint64_t citations = records_of(rt, tb.qul);
  if (citations == 0) return true;
  // Each document's line count by its number, 0 for no document: one load
  // a citation.
  std::vector<uint32_t> lines(65536, 0);
  for (int d = 1; d <= docs.count && d <= 65535; ++d) lines[static_cast<size_t>(d)] = docs[d].line_count;
  auto inside = [&lines](const uint8_t* p, size_t n) {
    uint32_t bad = 0;
    for (size_t i = 0; i < n; ++i, p += textbase::kDocLineSize) {
      const uint32_t doc = uint32_t{p[0]} | uint32_t{p[1]} << 8, line = uint32_t{p[2]} | uint32_t{p[3]} << 8;
      bad |= static_cast<uint32_t>(line == 0 || line > lines[doc]);
    }
    return bad == 0;
  };
  const uint8_t* view = nullptr;
  if (tb.qul.map(citations, view) == platform::kOk && view) {
    const bool ok = inside(view, static_cast<size_t>(citations));
    tb.qul.unmap(view, citations);
    return ok;
  }
  constexpr size_t kBlock = 16384;
  std::vector<uint8_t> block(kBlock * textbase::kDocLineSize);
  textbase::check(rt, tb.qul.seek(0), tb.qul);
  for (uint64_t done = 0; done < citations;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, citations - done));
    size_t got = 0;
    textbase::check(rt, tb.qul.read_block(block.data(), want, got), tb.qul);
    if (got != want) textbase::damaged_file_stop(rt, tb.qul.name());
    if (!inside(block.data(), got)) return false;
    done += got;
  }
  return true;
}

// n is one-based while seek counts from 0, so term 1 is record 0. n must lie in 1 to the number of
// terms; 0 would wrap around. The read moves the position of .QUI.
textbase::TERMREC termrec_at(Runtime& rt, Textbase& tb, uint64_t n) {
  std::array<uint8_t, textbase::kTermRecSize> buf;
  textbase::check(rt, tb.qui.seek(n - 1), tb.qui);
  textbase::check(rt, tb.qui.read_record(buf.data()), tb.qui);
  return textbase::decode_termrec(buf.data());
}

}  // namespace

// Opening with record size 1 makes size() a count of bytes. The file is a local one and is closed
// again, and where is passed on so that a failure carries the caller's place.
uint64_t bytes_of(Runtime& rt, const std::string& name, textbase::CallSite where) {
  platform::RecordFile f(rt.host);
  textbase::check(rt, f.open(name, 1, platform::OpenMode::ReadOnly), f, where);
  uint64_t bytes = 0;
  textbase::check(rt, f.size(bytes), f, where);
  textbase::check(rt, f.close(), f, where);
  return bytes;
}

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
      return textbase::documents_mismatch_message(n.qud, n.qut);
    case TextbaseFault::kDocsOutOfOrder:
      return "QUOR document file " + n.qud + " is out of order";
    case TextbaseFault::kHashEntries:
      return "QUOR index file " + n.quq + " does not match " + n.qui;
    case TextbaseFault::kCitationsOutsideText:
      return "QUOR index file " + n.qul + " cites lines that " + n.qud + " and " + n.qut + " do not hold";
  }
  return {};
}

std::optional<TextbaseFault> textbase_files_fault(Runtime& rt, Textbase& tb) {
  const textbase::FileNames& n = tb.names;
  // The open files are asked; .QUQ, closed again, is opened once more.
  if (bytes_in(rt, tb.qut) % textbase::kLineRecSize != 0) return TextbaseFault::kTextRecords;
  if (bytes_in(rt, tb.qud) % textbase::kDocRecSize != 0) return TextbaseFault::kDocRecords;
  if (bytes_of(rt, n.quq) != textbase::kHashDirSize) return TextbaseFault::kHashSize;
  if (bytes_in(rt, tb.qui) % textbase::kTermRecSize != 0) return TextbaseFault::kTermRecords;
  if (bytes_in(rt, tb.qul) % textbase::kDocLineSize != 0) return TextbaseFault::kCitationRecords;

  // The citation groups follow one another from the first DOCLINE to the
  // last; the groups in between are checked when they are read.
  const uint64_t terms = records_of(rt, tb.qui), citations = records_of(rt, tb.qul);
  if (terms == 0) {
    if (citations != 0) return TextbaseFault::kCitationsOfTerms;
    return std::nullopt;
  }
  const textbase::TERMREC first = termrec_at(rt, tb, 1);
  const textbase::TERMREC last = terms == 1 ? first : termrec_at(rt, tb, terms);
  // A saturated count of the last term stands for its group up to the end
  // of .QUL, which must then hold at least 65535.
  const int64_t last_count = textbase::term_citations(last, static_cast<int64_t>(citations) + 1);
  const int64_t end = int64_t{last.first} + last_count - 1;
  if (first.first != 1 || last_count == 0 || end != static_cast<int64_t>(citations))
    return TextbaseFault::kCitationsOfTerms;
  return std::nullopt;
}

bool cited_lines_held(const textbase::DOCTABLE& docs, std::span<const textbase::DOCLINE> cits) {
  for (const textbase::DOCLINE& c : cits)
    if (c.doc < 1 || c.doc > docs.count || c.line < 1 || c.line > docs[c.doc].line_count) return false;
  return true;
}

std::optional<TextbaseFault> textbase_tables_fault(Runtime& rt, Textbase& tb) {
  if (std::optional<TextbaseFault> fault = textbase_tables_fault_but_citations(rt, tb)) return fault;
  if (!citations_inside_documents(rt, tb)) return TextbaseFault::kCitationsOutsideText;
  return std::nullopt;
}

std::optional<TextbaseFault> textbase_tables_fault_but_citations(Runtime& rt, Textbase& tb) {
  const textbase::DOCTABLE& docs = *tb.docs;
  const int64_t lines = static_cast<int64_t>(records_of(rt, tb.qut));
  // Each document lies inside the text, and begins where the one before it
  // ends or later; document 1 begins at line 1, so every line address of
  // the text has its document.
  int64_t next = 1;
  for (int d = 1; d <= docs.count; ++d) {
    const int64_t first = docs[d].first_line, count = docs[d].line_count;
    if (first < 1 || first + count - 1 > lines) return TextbaseFault::kDocsOutsideText;
    if (d == 1 ? first != 1 : first < next) return TextbaseFault::kDocsOutOfOrder;
    next = first + count;
  }
  // Nor a gap between documents, nor text after the last one: the pair
  // covers the text exactly or it is not one pair.
  const bool whole = records_of(rt, tb.qud) <= static_cast<uint64_t>(docs.count);
  if (!textbase::documents_cover_text(docs, static_cast<uint64_t>(lines), whole))
    return TextbaseFault::kDocsOutsideText;

  const int64_t terms = static_cast<int64_t>(records_of(rt, tb.qui));
  for (int h = 1; h <= textbase::kHashEntries; ++h) {
    const int32_t entry = tb.hashdir->entry(h);
    if (entry < 0 || entry > terms) return TextbaseFault::kHashEntries;
  }
  return std::nullopt;
}

void check_textbase_files(Runtime& rt, Textbase& tb) {
  if (std::optional<TextbaseFault> fault = textbase_files_fault(rt, tb)) fault_stop(rt, tb, *fault);
}

void check_textbase_tables(Runtime& rt, Textbase& tb) {
  if (std::optional<TextbaseFault> fault = textbase_tables_fault(rt, tb)) fault_stop(rt, tb, *fault);
}

// Reports a shortened table as a notice, not a fault. Gives an empty string before the table
// exists or while .QUD is closed, and when the counts agree: 3 records with 3 loaded say nothing.
std::string documents_cut_message(Runtime& rt, Textbase& tb) {
  if (!tb.docs || !tb.qud.is_open()) return {};
  const uint64_t records = records_of(rt, tb.qud);
  if (records <= static_cast<uint64_t>(tb.docs->count)) return {};
  return tb.names.qud + " holds " + std::to_string(records) + " documents: only the first " +
         std::to_string(tb.docs->count) + " are loaded";
}

}  // namespace query
