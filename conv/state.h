// The run state of QUORCONV: the four buffers allocated once at start, the
// open text file, the run counters and the line being built. One ConvState
// is owned by the caller of conv::run (main, or a test) and outlives the run,
// because its pending files belong to the run until the end.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conv/read_ahead.h"
#include "platform/host.h"
#include "platform/record_file.h"
#include "textbase/build_record.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "textbase/limits.h"
#include "textbase/pending_files.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace conv {

// Input is read in blocks of this many bytes.
inline constexpr size_t kReadBlockBytes = 61440;
// Line records gathered before one block write to <base>.QUT (61254 bytes).
inline constexpr size_t kOutRecords = 747;
// At most this many directory entries are listed (the DOS limits; the large
// limits list every file).
inline constexpr size_t kMaxDirEntries = 1500;
// A document's line count is 16 bits.
inline constexpr uint32_t kMaxDocLines = 65535;

using DirList = std::vector<platform::FindEntry>;

struct ConvState {
  explicit ConvState(textbase::Runtime& r) : rt(r), pending(r), qut(r.host), qud(r.host), input(r.host) {}

  textbase::Runtime& rt;
  textbase::Limits limits;  // taken at start (textbase/limits.h)
  textbase::FileNames names;
  // .QUT and .QUD are written under temporary names and put in place together
  // after the last one is closed; any stop removes them.
  textbase::PendingFiles pending;

  // ---- Buffers, allocated once (in this order) by allocate_buffers.
  std::unique_ptr<textbase::DOCTABLE> docs;
  std::unique_ptr<uint8_t[]> read_buf;    // kReadBlockBytes
  DirList dir_list;                       // at most kMaxDirEntries
  std::unique_ptr<uint8_t[]> out_buf;     // kOutRecords encoded line records
  uint16_t out_count = 0;                 // records held in out_buf
  // When set, BIOPUT appends the records here instead of writing them to
  // .QUT: the quor front door converts files side by side in memory and
  // writes them in order itself.
  std::vector<uint8_t>* sink = nullptr;

  platform::RecordFile qut, qud, input;
  // The files read ahead of the conversion (conv/read_ahead.h), when the
  // host allows it; CONVERTDOC then takes its answers in place of `input`'s.
  std::unique_ptr<ReadAhead> ahead;
  size_t files_converted = 0;  // CONVERTDOC calls so far: the next file's number

  // ---- From the file pattern (the second parameter).
  std::string file_pattern;
  std::string dir;       // the directory part, without its last separator
  char separator = '\\'; // the separator the user typed before the file names

  // ---- Run counters. The byte totals are kept in 64 bits so that a large
  // collection is reported correctly; every other counter has its own width.
  uint16_t documents = 0;
  int32_t lines_total = 0;
  int64_t input_bytes = 0;
  int64_t truncated_bytes = 0;
  int64_t truncated_lines = 0;  // lines cut at column 80
  uint16_t doc_lines = 0;
  int page_lines = 0;  // doc_lines mod 55
  std::string file_name;  // of the current file, for the report of its continuations
  // Further documents the current file has gone on into, each time it
  // reached 65535 lines (the large limits only).
  int continuations = 0;

  // ---- The line being built: columns 1 to 80 (index 0 to 79), the column
  // counter (counts past 80 however long the line is), the first and last
  // columns stored with a character other than a space, and whether the
  // line's truncation has been reported.
  std::array<char, textbase::kLineWidth> line;
  uint64_t column = 0;
  uint8_t first_col = 0, last_col = 0;
  bool line_truncated = false;

  // ---- Wrapping, an option of the quor front door (QUORCONV leaves it off):
  // a line longer than 80 columns goes on as the next line instead of being
  // cut, broken after its last space at or before column 80 (a longer word
  // at column 80). The spaces at a break are dropped.
  bool wrap = false;
  bool wrap_skip_spaces = false;  // after a break at a space: drop the spaces that follow
  // The column of the file's line (from 0, tabs expanded) at which the line
  // being made begins: 0, or past 80 on a continuation. Tabs expand to the
  // tab stops of the file's line, not of the continuation.
  uint64_t wrap_origin = 0;
  int64_t wrapped_lines = 0;      // lines that went on as a further line

  // ---- File lines, for the quor front door's line map (QUORCONV leaves
  // `line_map` unset): the file line being read, counting the line ends as
  // the conversion counts them; whether the record being built has taken a
  // byte yet, and the file line of its first one; how it goes on from the
  // record before it (a break at a space or inside a word); and the file
  // line shown by the file's last text record (0 before the first).
  textbase::LineMap* line_map = nullptr;
  uint32_t file_line = 1;
  bool line_begun = false;
  uint32_t record_line = 1;
  textbase::Join record_join = textbase::Join::kOwn;
  uint32_t last_shown = 0;

  // On from a form feed to the next line end of the document.
  bool form_feed = false;
  // The previous byte of this document was a carriage return, so a line
  // feed now is the second half of a CR LF pair.
  bool after_cr = false;
};

}  // namespace conv
