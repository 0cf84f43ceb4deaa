// Record access to the index of a textbase as QUORVIEW holds it open: the
// hash directory in memory, <base>.QUI (22-byte TERMRECs) and <base>.QUL
// (4-byte DOCLINEs) as read-only record files. Every read is tested; every
// record number is checked against the size of its file before the file is
// positioned, so an index whose files do not belong together (a HASHDIR
// entry past the end of <base>.QUI, a term whose citations run past the end
// of <base>.QUL) ends with the run-time error stop 100, as a read past the
// end of a file of records does, and never reads outside the files.
#pragma once

#include <cstdint>
#include <span>

#include "platform/record_file.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace query {

// The index as the viewer's start-up leaves it: HASHDIR loaded, .QUI opened
// with record size 22 and .QUL with record size 4. The pointed-to objects
// belong to the run state and outlive every lookup. The lookups move the
// file positions freely; nothing relies on them between calls.
struct IndexFiles {
  const textbase::HashDir* hashdir = nullptr;
  platform::RecordFile* qui = nullptr;
  platform::RecordFile* qul = nullptr;
  // The rule the index was cut with: under QUORCITE's every lookup goes
  // through HASHDIR as the DOS edition's does; under another, a term the
  // rule keeps out of the hash directory is found by a binary search of
  // <base>.QUI (term_rule.h).
  textbase::TermRule rule;
};

// Number of TERMRECs in <base>.QUI / DOCLINEs in <base>.QUL, from the file
// sizes at this moment (whole records only). A failure is the run-time
// error stop.
int32_t term_count(textbase::Runtime& rt, const IndexFiles& index);
int32_t citation_count(textbase::Runtime& rt, const IndexFiles& index);

// HASHDIR entry h (1 to 15626): 0, or a record number of <base>.QUI. An
// entry that is negative or above `terms` (the term_count of the caller's
// lookup, taken once per lookup) is the run-time error stop 100.
int32_t hash_entry(textbase::Runtime& rt, const IndexFiles& index, int h, int32_t terms);

// TERMREC n (1-based). n outside 1 to term_count is the run-time error
// stop 100.
textbase::TERMREC read_termrec(textbase::Runtime& rt, const IndexFiles& index, int32_t n);

// The true number of citations of TERMREC n, `rec` (as read): its count
// field, or for a saturated field (textbase::kSaturatedCount) the distance
// from its first citation to the first of TERMREC n + 1, or to the end of
// <base>.QUL for the last term; only then is anything read. A saturated
// field whose group is shorter than 65535 or runs past <base>.QUL (files
// that do not belong together) is the run-time error stop 100.
uint32_t term_citations(textbase::Runtime& rt, const IndexFiles& index, int32_t n, const textbase::TERMREC& rec);

// Reads out.size() consecutive DOCLINEs from record `first` (1-based) of
// <base>.QUL with one block read. `first` below 1, or a range that runs
// past the last record, is the run-time error stop 100 before anything is
// read.
void read_doclines(textbase::Runtime& rt, const IndexFiles& index, int32_t first,
                   std::span<textbase::DOCLINE> out);

// Checks that the `count` DOCLINEs from record `first` lie inside <base>.QUL
// (the same stop as read_doclines), without reading them.
void check_citation_range(textbase::Runtime& rt, const IndexFiles& index, int32_t first, uint32_t count);

}  // namespace query
