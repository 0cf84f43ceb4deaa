// QUORCITE's scan of the text with the terms found side by side: the text
// is read as SCANTEXT reads it and cut into parts that end after a line at
// whose end no term can be open (part_may_end_after), each part's terms are
// found and judged on a thread of the pool, and the citations are handed to
// the work files on the calling thread in text order as CITE taking them one
// by one does (cite_in_order). Everything the program shows or writes is
// therefore what SCANTEXT with the Indexer and the WorkFileSink give: the
// same work file writes, progress lines and stops (a full disk included).
#pragma once

#include <cstddef>

#include "cite/exclusion.h"
#include "cite/part_citing.h"
#include "cite/term_builder.h"
#include "platform/record_file.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"
#include "textbase/runtime.h"

namespace cite {

// A part holds at least this many lines (the last part fewer): about one
// block of the text.
inline constexpr size_t kScanPartLines = kReadBufferRecords;
// Threads that find the terms, at most.
inline constexpr int kScanThreads = 4;

// Scans the open text file `qut` from its current position to its end and
// cites into the open work files `sets`; `counts` receives the terms
// examined and excluded. A read failure is the run-time error stop, after
// the lines read before it are cited (as SCANTEXT cites them before it
// reads the next block); the term open at that point is not ended.
void scan_text_in_parts(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                        const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                        size_t part_lines = kScanPartLines);

}  // namespace cite
