// The document table: name, first line and line count of each document of
// a textbase, loaded from <base>.QUD, and the conversions between line
// addresses and a document's own line and page numbers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace textbase {

// The DOS edition's document table holds 1024 documents; a DOCLINE's 16-bit
// document number allows 65535.
inline constexpr int kMaxDocuments = 1024;
inline constexpr int kFormatMaxDocuments = 65535;
inline constexpr int kPageLines = 55;

// A document's first line and line count; its name is kept beside the
// entries (DOCTABLE::names), so that a table of 65535 documents whose names
// are not read (one taken from a build record) is 8 bytes a document.
struct DocEntry {
  QUORADDR first_line = 0;
  uint16_t line_count = 0;
};
using DocName = std::array<char, 12>;
inline constexpr DocName kBlankDocName{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

struct DOCTABLE {
  // Room for `capacity` documents (1024 for the DOS limits, up to 65535).
  explicit DOCTABLE(int capacity = kMaxDocuments) : entries(static_cast<size_t>(capacity) + 1) {}

  std::vector<DocEntry> entries;  // entry i describes document i; 0 unused
  int32_t count = 0;
  // First lines ascend with the document number (as every converted set
  // has them), so a line's document is found by binary search.
  bool ascending = true;

  // names[i] is document i's name; a table without names (empty) has
  // every name blank, and the first name set gives every entry one.
  std::vector<DocName> names;

  DocEntry& operator[](int i) { return entries[static_cast<size_t>(i)]; }
  const DocEntry& operator[](int i) const { return entries[static_cast<size_t>(i)]; }
  std::string_view name_view(int i) const {
    const DocName& n = static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : kBlankDocName;
    return std::string_view(n.data(), n.size());
  }
  DocName name(int i) const {
    return static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : kBlankDocName;
  }
  void set_name(int i, const DocName& name) {
    if (names.size() < entries.size()) names.resize(entries.size(), kBlankDocName);
    names[static_cast<size_t>(i)] = name;
  }
  int capacity() const { return static_cast<int>(entries.size()) - 1; }
  // Room for document `i` (1 to 65535 and beyond), the table grown to it
  // in steps when it is short.
  void make_room_for(int i) {
    if (i <= capacity()) return;
    grow_to(static_cast<size_t>(std::max(i, 2 * capacity())) + 1);
  }
  // Entries (and names, when the table has them) for `n - 1` documents.
  void grow_to(size_t n) {
    entries.resize(n);
    if (!names.empty()) names.resize(n, kBlankDocName);
  }
  // Recomputes `ascending` after the entries were filled.
  void index();
};

// Reads <base>.QUD (opened here read-only) into the table. Every record is
// loaded, up to 65535: a file of more documents than the table holds (one
// written with the large limits) grows the table, since the file says how
// large the textbase is. `show`, when given, follows the load: it is called
// after each block of records (64) with the name of the last document
// loaded so far, and so at the end with the last name of the table. (A call
// for every name cost a large table more than loading it.)
// The file stays open in `qud` for the caller to close or keep.
void LOADDOCS(Runtime& rt, platform::RecordFile& qud, std::string_view name, DOCTABLE& table,
              const std::function<void(std::string_view)>& show = {});

// True when the documents cover the `lines` line records of <base>.QUT
// exactly: document 1 begins at line 1, each later one where the one before
// it ends, and the last one ends at the last line. A .QUT beside the .QUD of
// another run (a replacement cut short, a file copied in) fails this. With
// `whole_table` false (the .QUD held more documents than the table took)
// the last document loaded may end before the text does.
bool documents_cover_text(const DOCTABLE& table, uint64_t lines, bool whole_table = true);

// "QUOR document file <qud> does not match <qut>": the stop of a pair that
// does not cover.
std::string documents_mismatch_message(std::string_view qud, std::string_view qut);

// The highest-numbered document whose first line is at or below `a`. An
// address below document 1 is the error stop "*DOCNUMOF* Invalid QUORADDR".
uint16_t DOCNUMOF(Runtime& rt, const DOCTABLE& table, QUORADDR a);
uint16_t DOCLINEOF(Runtime& rt, const DOCTABLE& table, QUORADDR a);
uint16_t DOCPAGEOF(Runtime& rt, const DOCTABLE& table, QUORADDR a);
// The page of a document line: lines 1 to 55 are page 1.
inline uint16_t page_of_line(uint16_t l) { return static_cast<uint16_t>(l % 55 == 0 ? l / 55 : l / 55 + 1); }
// The line address of a citation; `d` must be 1 to the document count.
QUORADDR ADDROF(const DOCTABLE& table, DOCLINE dl);

}  // namespace textbase
