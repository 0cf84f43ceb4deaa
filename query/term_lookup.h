// The three lookups by which QUORVIEW answers every question about the
// index: TERMRECOF (exact term), NEARTERMOF (where the browse list stands
// for letters still being typed) and QUORTERM (all citations of a term into
// a citation list). They work on the in-memory HASHDIR and <base>.QUI and
// keep no state of their own.
//
// Every scan here is the same forward loop: from record j, read TERMREC j
// and step on, until the record read is not below the sought term (16-byte
// comparison, unsigned, so a word sorts before every longer word that
// begins with it) or is the last record of <base>.QUI. Terms that share a
// hash value need not stand together (Z folds into Y in the second and
// third letters), but every term of a value stands at or after the record
// its HASHDIR entry names, so a scan never goes backwards.
//
// Failures: any read or positioning failure, and any record number outside
// the files (an index whose files do not belong together), is the run-time
// error stop (see index_reader.h). Nothing here writes to the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "query/citation_list.h"
#include "query/index_reader.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query {

// Record number (1-based) of the TERMREC whose term equals `term`, or 0.
// A hash value without an entry gives 0 without reading <base>.QUI. A term
// the index's rule keeps out of the hash directory is looked for by a
// binary search.
int32_t TERMRECOF(textbase::Runtime& rt, const IndexFiles& index, const textbase::Term& term);

// The record number at which the browse list puts its current line for a
// typed term (0 to 16 upper-case letters, then spaces), or 0 when no index
// term fits the letters. In short:
//  - four or more letters: the first index term at or after the typed
//    letters when it begins with them; the last term of the index when the
//    letters sort after every term of their hash value's scan; else 0;
//  - one to three letters: the first term of the letters' hash value, read
//    or unread, with these rules: A and AA skip hash value 1 (the AAA
//    terms) and land on the first term of the next non-empty value; a hash
//    value without terms moves on to the next non-empty one and checks the
//    typed second and third letters (scanning when one of them is Y or Z,
//    which share values); Z alone is the first Z term unread, Z followed by
//    letters scans the Z terms and checks the letters.
// The result of an unread rule is the HASHDIR entry itself; every entry
// used is checked against the size of <base>.QUI.
//
// Under a rule other than QUORCITE's (a textbase made by `quor build`) the
// typed term may hold digits and underscores and has no hash rules: the
// result is the first index term at or after it (binary search) when that
// term begins with the typed characters, the last term when every term
// sorts below them, else 0.
int32_t NEARTERMOF(textbase::Runtime& rt, const IndexFiles& index, const textbase::Term& typed);

// What QUORTERM found.
struct TermCitations {
  bool in_index = false;   // TERMRECOF found the term
  uint32_t indexed = 0;    // its true citation count (term_citations; 0 when not in the index)
  bool cut = false;        // indexed > the list's capacity: the list holds its first ones only
  // The count field is 65535 and so is the group: a textbase built before
  // counts past 65535 were kept may have cut the term there.
  bool maybe_cut_at_build = false;
};

// All citations of `term` into `list`: list.count := the term's citation
// count and entries 1 to count := its DOCLINEs in <base>.QUL order; entries
// past count are left as they were. A term that is not in the index gives
// list.count = 0 and leaves every entry untouched.
//
// The count is the true one (term_citations): a term of more than 65535
// citations has them all. A term of more citations than the list holds
// (4096 with the DOS limits) fills it with its first ones and sets `cut`;
// the screen shows cut_message() on row 25. A list that grows is given room
// for them all (a heap that refuses it is the run-time error stop 203).
//
// An index term whose TERMREC holds no citation can only come from index
// files that do not belong together: ERRORSTOP with kNoCitsIndexed (exit 1).
// The whole citation range is checked against <base>.QUL before it is read
// with one block read.
//
// TERMCOMMAND's own stop: with the browse flag set, a result with
// list.count == 0 (the browse list gave a term that TERMRECOF cannot find)
// is ERRORSTOP(rt, kNoCitsIndexed); with it clear, in_index == false is the
// not-in-index marker through SHOWERROR.
TermCitations QUORTERM(textbase::Runtime& rt, const IndexFiles& index, const textbase::Term& term,
                       CitationList& list);

inline constexpr std::string_view kNoCitsIndexed = "QUORTERM reported valid ITERM, but no cits indexed";

// The row-25 status text for a cut list, such as
// "Term has 5000 citations: only the first 4096 are listed".
std::string cut_message(uint32_t indexed, uint32_t listed = kMaxCitations);

}  // namespace query
