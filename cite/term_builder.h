// The term builder of QUORCITE: it takes the text character by character and
// cuts it into terms.
//
// Characters are upper-cased ('a' to 'z' only). Word characters are 'A' to
// 'Z' and the hyphen; the space (and every line end) is a word break; every
// other byte, digits and bytes 128 to 255 included, is a term break.
// - A hyphen between letters disappears: E-MAIL and E--MAIL give EMAIL.
// - A hyphen before a word break (a line end, a space) is removed and the
//   term stays open, so "infor-" / "mation" and "well- known" each give one
//   term. A hyphen before a term break is dropped and the term ends.
// - A term holds at most 16 letters; the 17th starts a new term in the same
//   line.
// - A term ends at a word or term break; its start line is the line of its
//   first letter.
// - At the end of the text a term still open (the text ended in a hyphen) is
//   ended like any other.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/record_file.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace cite {

// Receives every term the builder ends, whatever its length.
class TermSink {
 public:
  virtual ~TermSink() = default;
  // `length` is the number of letters (0 to 16); `start_line` the line of the
  // first letter; `current_line` the line being scanned when the term ended.
  virtual void term_ended(const textbase::Term& term, int length, textbase::QUORADDR start_line,
                          textbase::QUORADDR current_line) = 0;
};

// The words longer than a term holds, each counted once, by the 16
// characters it was cut to (a builder counts them when asked to).
struct LongWords {
  int64_t words = 0;
  std::map<textbase::Term, int64_t> by_term;
  void add(const LongWords& more) {
    words += more.words;
    for (const auto& [term, n] : more.by_term) by_term[term] += n;
  }
};

class TermBuilder {
 public:
  // `lines_before`: the lines of the text before the first one this builder
  // scans (a text scanned in parts starts each part after a line at whose
  // end no term was open; see part_may_end_after).
  explicit TermBuilder(TermSink& sink, textbase::QUORADDR lines_before = 0)
      : sink_(sink), current_line_(lines_before) {
    NEWTERM();
  }

  // One word character ('A' to 'Z' or '-').
  void ADDCHAR(char c);
  // A space or the end of a line.
  void WORDBREAK();
  // Any other character.
  void TERMBREAK();
  // Hands the term to the sink.
  void TERMEND();
  // Empties the term; its start line becomes the current line.
  void NEWTERM();

  // Scans one line record as the next line of the text: the columns from the
  // first to the last non-blank one, then a word break. A blank line presents
  // a single term break.
  void scan_line(const textbase::LINEREC& line);
  // Scans one raw character (any byte) of the current line.
  void scan_char(char c);
  // The end of the text: a term still open is ended.
  void finish();

  textbase::QUORADDR current_line() const { return current_line_; }
  int length() const { return n_; }

  // Counts into `into` each word that runs past 16 letters (nullptr: none
  // is counted, as QUORCITE does).
  void count_long_words(LongWords* into) { long_words_ = into; }

 private:
  TermSink& sink_;
  textbase::Term term_;
  int n_ = 0;
  textbase::QUORADDR start_line_ = 0;
  textbase::QUORADDR current_line_ = 0;
  LongWords* long_words_ = nullptr;
  bool in_long_word_ = false;  // the term goes on a word already counted as long
};

// True when no term can be open after `line` is scanned, whatever came
// before it: the line is blank, or its last character is not a hyphen. The
// text may then be scanned in parts that begin after such lines, each by a
// builder of its own, and the terms come out as one builder gives them.
bool part_may_end_after(const textbase::LINEREC& line);

// Records read per block from <base>.QUT.
inline constexpr size_t kReadBufferRecords = 749;

// Reads the open text file `qut` from its current position to its end in
// blocks of 749 records and hands each block to `take` (the last block may
// be empty). A failed read or end-of-file test is the run-time error stop,
// after `before_stop` (when given) has run.
void read_text(textbase::Runtime& rt, platform::RecordFile& qut,
               const std::function<void(const uint8_t* records, size_t count)>& take,
               const std::function<void()>& before_stop = {});

// Reads the text with read_text and scans every line, then ends an open
// term. `progress`, when given, is called after each block with the number
// of lines scanned so far.
void SCANTEXT(textbase::Runtime& rt, platform::RecordFile& qut, TermBuilder& builder,
              const std::function<void(textbase::QUORADDR lines)>& progress = {});

}  // namespace cite
