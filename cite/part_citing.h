// The text cited in parts side by side. A part ends after a line at whose
// end no term can be open (part_may_end_after), so each part's term builder
// gives the terms one builder would; the parts' citations, taken back in
// order and written set by set, make work files byte for byte those of one
// scan.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/work_file_writer.h"
#include "platform/record_file.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace cite {

// A part of the text holds about this many lines.
inline constexpr size_t kPartLines = 32768;

// Threads for citing side by side: one a processor, up to 8.
int citing_threads();

// A part of the text to cite: its records, the lines before it, and the
// documents its lines belong to (`doc_offset` is added to their numbers).
struct Part {
  // The line records, encoded, in blocks of whole records (a block a file
  // when the reader hands them over so, with no copy).
  std::vector<std::vector<uint8_t>> blocks;
  textbase::QUORADDR lines_before = 0;
  std::shared_ptr<const textbase::DOCTABLE> docs;
  uint16_t doc_offset = 0;
  bool last = false;  // the end of the text: a term still open is ended
  // The rule its text is cut by (QUORCITE's for the utilities).
  textbase::TermRule rule;
};

// Where the line being scanned changed: from citation `citation` (counted
// from 0 in the part) on, it was `line`.
struct LineMark {
  uint32_t citation;
  textbase::QUORADDR line;
};

// A part's citations, encoded, set by set, in citing order.
struct PartResult {
  std::array<std::vector<uint8_t>, textbase::kHashSets> sets;
  std::vector<LineMark> marks;
  // Kept when asked (cite_part's `keep_order`): the number in the part,
  // counted from 0, of each citation of a set.
  std::array<std::vector<uint32_t>, textbase::kHashSets> order;
  textbase::QUORADDR end_line = 0;
  int32_t examined = 0, excluded = 0;
  // The line being scanned when citation `i` of the part was made.
  textbase::QUORADDR line_of(uint32_t i) const;
};

// What citing one part gave beside its citations.
struct PartCounts {
  textbase::QUORADDR end_line = 0;  // the line the builder stood at when the part ended
  int32_t examined = 0, excluded = 0;
  LongWords long_words;  // counted when cite_part_into is asked to
};

// Cites one part into `sink`, its documents numbered as in the part's
// table (doc_offset is not added). `rt` is the calling thread's own; nothing
// here stops the program for a text the document table covers.
// With `count_long_words` the words longer than 16 letters are counted into
// PartCounts::long_words.
PartCounts cite_part_into(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion,
                          CitationSink& sink, bool count_long_words = false);

// Cites one part into a PartResult, the documents numbered as in the textbase.
PartResult cite_part(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion);
// The same into `out`, whose buffers are emptied and used again; with
// `keep_order` the number of each citation in the part is kept as well.
void cite_part(textbase::Runtime& rt, const Part& part, const ExclusionTable* exclusion, PartResult& out,
               bool keep_order);

// Writes a part's citations to the open work files in set order, and the
// progress lines that citing them one at a time would have written.
void write_part(textbase::Runtime& rt, textbase::CitationSets& sets, const PartResult& part);

// Hands a part's citations, cited with `keep_order`, to the work files as
// CITE taking them one by one in citing order does: the same block writes
// with the same records in the same order, the same progress lines, the
// same stop at a short or failed write. Only the copies between are fewer.
// With a `writer` the writes and lines are made by it, in the same order.
void cite_in_order(textbase::Runtime& rt, textbase::CitationSets& sets, const PartResult& part,
                   WorkFileWriter* writer = nullptr);

// What citing a whole text counted.
struct CitingCounts {
  int32_t examined = 0, excluded = 0;
};

// Reads the open text file `qut` from its current position to its end and
// cites it into the open work files `sets`, in parts on citing_threads()
// threads: the work files and the progress lines are those SCANTEXT and
// CITE give. A part ends at the first line it may end after once it holds
// `part_lines` lines. A read failure is the run-time error stop.
void CITEINPARTS(textbase::Runtime& rt, platform::RecordFile& qut, const textbase::DOCTABLE& docs,
                 const ExclusionTable* exclusion, textbase::CitationSets& sets, CitingCounts& counts,
                 size_t part_lines = kPartLines);

}  // namespace cite
