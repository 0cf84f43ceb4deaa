// A citation in the user's terms, for every output of `quor find`: the
// file it came from, the line of that file, and that whole line's text.
//
// On a textbase made by `quor build` (one with a build record): the path
// as ripgrep shows it (relative to the current folder when the file lies
// below it, else as recorded), the file's own line number, and the text
// of the file line, put together from the textbase lines it was wrapped
// into. On a DOS-made textbase: the document's 12-character name, the
// line within the document and that line's text, exactly as before.
//
// Text is written in UTF-8 when the output is UTF-8 (the textbase's PC
// characters turned back; a character that became "?" stays "?"), else as
// the bytes stored. Paths are the bytes on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "query/citation_list.h"
#include "query/textbase.h"
#include "quor/citation_lines.h"
#include "quor/line_reader.h"
#include "textbase/build_record.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace quor {

struct CitedLine {
  uint16_t doc = 0;
  std::string path;   // the shown path, or the document's name (trailing spaces cut)
  uint32_t line = 0;  // the file's line number, or the line within the document
  std::string text;   // the whole line, trailing spaces cut
  // With marking: whether each character of `text` is marked (one entry a
  // character, not a byte, when the text is UTF-8).
  std::vector<bool> marks;
  bool utf8 = true;  // `text` is UTF-8 (else the bytes stored)
  // The textbase lines that show it: `count` lines from address `first`
  // (one line on a DOS-made textbase).
  textbase::QUORADDR first = 0;
  uint16_t count = 0;
};

// True when the locale (LC_ALL, else LC_CTYPE, else LANG) names UTF-8.
bool locale_is_utf8(platform::Host& host);

// The marks of one textbase line, given the document's next line (blank at
// its end), where a term or phrase split at the line's end goes on.
using MarkLine = std::function<LineMarks(const textbase::LINEREC& line, const textbase::LINEREC& next)>;

// `text` with each marked stretch between kMarkOn and kMarkOff.
std::string marked_text(const CitedLine& c);

class CitationSources {
 public:
  // `tb` open with its document table (and its build record, when it has
  // one) loaded.
  CitationSources(textbase::Runtime& rt, query::Textbase& tb, bool utf8);

  // Whether the textbase has a build record (paths and file lines).
  bool from_files() const { return record_ != nullptr; }

  // The cited line of `d`; false when `d` names no line of a document.
  // With `mark`, out.marks says which characters it marks. `ahead` holds
  // the addresses the caller asks for next (LineReader::line).
  bool cite(textbase::DOCLINE d, CitedLine& out, const MarkLine* mark = nullptr,
            std::span<const textbase::QUORADDR> ahead = {});
  // Whether `c` shows the same file line as `last` (a line wrapped into
  // several textbase lines is printed once). Never on a DOS-made textbase.
  bool same_line(const CitedLine& c, const CitedLine& last) const {
    return record_ && last.doc != 0 && file_of(c.doc) == file_of(last.doc) && c.line == last.line;
  }

  // Where `d` stands in its file: the first document of the file and the
  // file line (on a DOS-made textbase the document and its own line).
  // False when `d` names no line of a document.
  bool file_line(textbase::DOCLINE d, uint16_t& file, uint32_t& line);

  // How many distinct places (file_line) the citations of `cits` that name
  // a line of a document stand at: on a textbase made by quor build each
  // file line once, however many textbase lines of it are cited; on a
  // DOS-made one each distinct citation.
  uint64_t distinct_file_lines(std::span<const textbase::DOCLINE> cits);

  // The shown path (or name) of document `doc` (1-based, within the table).
  std::string path_of(uint16_t doc);
  // The first document of the file `doc` is part of: the parts of one
  // long file share it (itself on a DOS-made textbase).
  uint16_t file_of(uint16_t doc) const;
  // True when the file of document `doc` is no longer as the build read it
  // (its size or time differ, or it is gone). False on a DOS-made textbase.
  bool changed(uint16_t doc);

 private:
  // The document's lines decoded to its line k + 2 at least (0-based k).
  const textbase::DocumentLines& lines_of(uint16_t doc, size_t k);
  // Whether (doc, line b) shows the same file line as (doc, line a), a < b,
  // both inside the document: read from the line map's codes between them.
  bool same_file_line_after(uint16_t doc, uint16_t a, uint16_t b);
  // The number of kJump codes of the map among the document's lines 2 to
  // `line`; counted on from the last call while the document is the same.
  uint32_t jumps_through(uint16_t doc, uint16_t line);
  // Where the document's jumps begin in the map's list: from its source,
  // or, with the sources left unread, the kJump codes of the map through
  // its first line (whose code no reader takes), counted on from the
  // document asked for last.
  uint64_t first_jump(uint16_t doc);
  void append_text(CitedLine& out, const textbase::LINEREC& line, const textbase::LINEREC& next,
                   const MarkLine* mark);

  textbase::Runtime& rt_;
  query::Textbase& tb_;
  const textbase::BuildRecord* record_;
  bool utf8_;
  std::string here_;  // the current folder
  std::optional<LineReader> reader_;
  uint16_t lines_doc_ = 0;  // the document `lines_` decodes
  std::optional<textbase::DocumentLinesReader> lines_;
  std::vector<int8_t> changed_;  // per document: -1 unknown, 0, 1
  uint16_t jumps_doc_ = 0, jumps_line_ = 0;  // jumps_through's place
  uint32_t jumps_seen_ = 0;
  uint64_t jumps_counted_to_ = 0, jumps_before_ = 0;  // first_jump's place
};

}  // namespace quor
