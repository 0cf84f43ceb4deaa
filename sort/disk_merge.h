// The second stage of QUORSORT's sort: the runs that tournament_sort.h made
// for one hash set are merged from their sort work files into the index
// writer, dropping the duplicates that meet across runs, and the sort work
// files are deleted. A set of one run is copied from its file as it stands.
#pragma once

#include "platform/record_file.h"
#include "sort/index_writer.h"
#include "sort/tournament_sort.h"
#include "textbase/runtime.h"

namespace sort {

// The DOCLINE count at which the "Disk-Merged " progress line is written.
inline constexpr int32_t kMergeProgressEvery = 250;

// Sorts and indexes one hash set. `work` is the set's work file, open for
// reading and not empty; `set` its letter. Runs XSplit until the file is at
// its end or two runs are made, merges the runs into the index writer, ends
// the set's index output and erases the sort work files.
void sort_hash_set(textbase::Runtime& rt, SortState& s, IndexWriter& w, platform::RecordFile& work, char set);

// Feeds the runs to POSTCITE until one run is left unfinished (the whole of
// it when there is one run). With two runs, every DOCLINE count that is a
// multiple of 250 writes "Disk-Merged <n> citations" and a carriage return.
// Ties go to the lower-numbered run.
void MERGERUNS(textbase::Runtime& rt, SortState& s, IndexWriter& w);

// Feeds the rest of the last unfinished run, closes its file, ends the set's
// index output (FLUSHTERM, BIOFLUSHQUI, BIOFLUSHQUL) and writes the closing
// "Disk-Merged <n> citations" line.
void DRAINRUN(textbase::Runtime& rt, SortState& s, IndexWriter& w);

// Deletes each sort work file that exists, run 1 first.
void ERASERUNS(textbase::Runtime& rt, SortState& s);

}  // namespace sort
