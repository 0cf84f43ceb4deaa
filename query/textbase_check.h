// The opening check that the files of a textbase belong together. It looks
// only at what can be seen cheaply: the file sizes, the document table once
// it is loaded, the first and last TERMREC, and the hash directory once it
// is in memory. Each fault is an error stop ("*ERROR* " and the message,
// exit code 1) that names the file:
//
//   <base>.QUT not a whole number of 82-byte records
//       "QUOR text file <base>.QUT is not a file of 82-byte line records"
//   <base>.QUD not a whole number of 1698-byte records
//       "QUOR document file <base>.QUD is not a file of 1698-byte document records"
//   <base>.QUQ not exactly 62504 bytes
//       "QUOR index file <base>.QUQ is not a hash directory of 62504 bytes"
//   <base>.QUI not a whole number of 22-byte records
//       "QUOR index file <base>.QUI is not a file of 22-byte term records"
//   <base>.QUL not a whole number of 4-byte records
//       "QUOR index file <base>.QUL is not a file of 4-byte citation records"
//   the first TERMREC's citations do not begin at 1, or the last TERMREC's
//   do not end at the last record of <base>.QUL (a saturated count, 65535,
//   stands for a group of at least 65535 that ends there; with no term,
//   <base>.QUL not empty)
//       "QUOR index file <base>.QUL does not match <base>.QUI"
//   a document that begins before line 1 or ends after the last line of
//   <base>.QUT, lines between documents or after the last one (the
//   documents must cover the text exactly: textbase::documents_cover_text)
//       "QUOR document file <base>.QUD does not match <base>.QUT"
//   document 1 not beginning at line 1, or a document beginning before the
//   one ahead of it ends
//       "QUOR document file <base>.QUD is out of order"
//   a HASHDIR entry that is neither 0 nor a record number of <base>.QUI
//       "QUOR index file <base>.QUQ does not match <base>.QUI"
//   a DOCLINE of <base>.QUL that names no line of the text: document 0 or
//   past the last document, line 0 or past its document's end (a .QUT and
//   .QUD of another textbase under this index)
//       "QUOR index file <base>.QUL cites lines that <base>.QUD and <base>.QUT do not hold"
//
// The citations are read once, at opening, in one pass over <base>.QUL
// (mapped where the host can): every citation a reader uses later names a
// real line, so no answer is printed under the wrong document's name.
//
// An empty index (no term: <base>.QUI and <base>.QUL both empty) is sound.
// A <base>.QUD without a record is left to the document load, whose first
// read fails with the run-time error stop. A <base>.QUD is loaded whole up
// to the 65535 documents a DOCLINE can number; of a larger one the rest is
// left out, and the command screen says so on row 25 (documents_cut_message).
//
// Faults deeper in the files (a term in the middle whose citations run past
// <base>.QUL) are met by the readers when they are used: the run-time error
// stop of the index reader (index_reader.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "query/textbase.h"
#include "textbase/fileset.h"
#include "textbase/runtime.h"

namespace query {

// The faults of the check, in the order in which it looks for them.
enum class TextbaseFault {
  kTextRecords,       // .QUT size
  kDocRecords,        // .QUD size
  kHashSize,          // .QUQ size
  kTermRecords,       // .QUI size
  kCitationRecords,   // .QUL size
  kCitationsOfTerms,  // .QUL against the first and last TERMREC
  kDocsOutsideText,   // a document outside .QUT
  kDocsOutOfOrder,    // documents that do not follow one another
  kHashEntries,       // a HASHDIR entry outside .QUI
  kCitationsOutsideText,  // a DOCLINE that names no line of .QUD and .QUT
};

// The size in bytes of a file of the set, opened once more read-only as an
// untyped file. A failure is the run-time error stop.
uint64_t bytes_of(textbase::Runtime& rt, const std::string& name,
                  textbase::CallSite where = textbase::CallSite::here());

// The message of a fault (without "*ERROR* ") for the files of `names`.
std::string textbase_fault_message(TextbaseFault fault, const textbase::FileNames& names);

// After .QUD, .QUI, .QUL, .QUQ and .QUT are open and before anything is
// loaded: the five sizes and the citation range of the first and last
// TERMREC. A fault is the error stop with its message; a failed read is the
// run-time error stop.
void check_textbase_files(textbase::Runtime& rt, Textbase& tb);
// The same look without the stop: the first fault found, or none (quor
// info reports it). A failed read is still the run-time error stop.
std::optional<TextbaseFault> textbase_files_fault(textbase::Runtime& rt, Textbase& tb);

// After LOADDOCS and LOADHASHDIR: every document inside .QUT and after the
// one before it, every HASHDIR entry 0 or a record of .QUI, every DOCLINE
// of .QUL a line of a document.
void check_textbase_tables(textbase::Runtime& rt, Textbase& tb);
std::optional<TextbaseFault> textbase_tables_fault(textbase::Runtime& rt, Textbase& tb);
// The tables' check without the pass over the citations, for a reader that
// checks the citations it uses itself (cited_lines_held) instead.
std::optional<TextbaseFault> textbase_tables_fault_but_citations(textbase::Runtime& rt, Textbase& tb);

// True when every DOCLINE of `cits` names a line of a document of `docs`
// (document 1 to the count, line 1 to its line count).
bool cited_lines_held(const textbase::DOCTABLE& docs, std::span<const textbase::DOCLINE> cits);

// "<base>.QUD holds 70000 documents: only the first 65535 are loaded" when
// .QUD has more records than the document table took; "" otherwise.
std::string documents_cut_message(textbase::Runtime& rt, Textbase& tb);

}  // namespace query
