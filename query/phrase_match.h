// The words of the text as the index cuts them, and phrases found among
// them. A phrase of a query is checked here against the text of the lines;
// the index only narrows down the lines to look at (query_eval.h).
//
// The words are those of the textbase's term rule (textbase/term_rule.h),
// not cut at 16 characters and not left out when short or excluded: runs
// of the rule's term characters, folded as it folds them (under QUORCITE's
// rule the letters A to Z, a to z taken in upper case; under WORDS also
// digits and accented letters, and an underscore inside a word); a hyphen
// between them is dropped (E-MAIL is EMAIL), and a hyphen at the end of a
// line or before a space joins the word with the next one (INFOR- / MATION
// is INFORMATION); every other character ends a word.
//
// A phrase is a run of words equal to its words in their order. It may run
// over a line end onto the next line of the document, but no further: a
// blank line, or a line with no word on it, ends it. A word continued over
// a line end by a hyphen counts as one word.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textbase/records.h"
#include "textbase/term_rule.h"

namespace query {

struct TextWord {
  std::string letters;  // upper case, whole
  // Where it stands: indexes into the lines given, and columns 1 to 80.
  // A word split by a hyphen at a line end ends on a later line.
  int line = 0;
  int column = 0;
  int end_line = 0;
  int end_column = 0;
};

// The words of consecutive lines of one document, in order.
std::vector<TextWord> text_words(std::span<const textbase::LINEREC> lines,
                                 textbase::TermRule rule = textbase::TermRule::quorcite());

// The words of a piece of text on one line (a query's phrase), folded as
// above; a hyphen at its end is dropped.
std::vector<std::string> phrase_words(std::string_view text,
                                      textbase::TermRule rule = textbase::TermRule::quorcite());

// Whether word b may follow word a within one phrase: b begins on the line
// where a ends or on the next one.
inline bool may_follow(const TextWord& a, const TextWord& b) { return b.line <= a.end_line + 1; }

// The indexes into `words` of every place where `phrase` (at least one
// word) begins, in order; occurrences may overlap.
std::vector<size_t> find_phrase(const std::vector<TextWord>& words, const std::vector<std::string>& phrase);

// A stretch of one line that an occurrence of a phrase covers: from its
// first word's first letter to its last word's last letter, each line of
// an occurrence over a line end with its own stretch.
struct PhraseSpan {
  int line = 0;  // index into the lines given
  int first_column = 0;
  int last_column = 0;
};

// Every stretch of the lines covered by an occurrence of one of the phrases.
std::vector<PhraseSpan> phrase_spans(std::span<const textbase::LINEREC> lines,
                                     const std::vector<std::vector<std::string>>& phrases,
                                     textbase::TermRule rule = textbase::TermRule::quorcite());

}  // namespace query
