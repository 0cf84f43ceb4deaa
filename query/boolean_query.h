// The Boolean query of command B without its screen: the clean-up of the
// typed line, the query table, and the evaluation with the AND merge (within
// the AND proximity) and the OR append.
//
// A query is one line. Terms joined by AND separators (space & + . _) form
// an OR group; OR separators (, ; |) separate the groups. A group's result
// is the citations of its first term that have, for every further term, a
// citation of that term in the same document within the AND proximity in
// lines; the query's result is the groups' results one after the other.
//
// The screen code (BOOLQUERY, BOOLSCREEN, SHOWQUERY) does, per pass:
//   CleanedQuery q = clean_query(line);         // beep once per q.invalid char, ask again
//   if (q.text.empty()) -> end of command B;
//   ParseResult p = PARSEQUERY(q.text, table, labels);
//   if (p != ParseResult::Ok) -> show parse_message(p), ask again;
//   EVALQUERY(rt, index, table, proximity, result);
//   result.count > 0 -> page viewer; else query_group_text() lines and
//   "No citations match Boolean criteria.".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "query/citation_list.h"
#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query {

// ---- Characters of a query.
inline bool is_and_separator(char c) { return c == ' ' || c == '&' || c == '+' || c == '.' || c == '_'; }
inline bool is_or_separator(char c) { return c == ',' || c == ';' || c == '|'; }
inline bool is_separator(char c) { return is_and_separator(c) || is_or_separator(c); }
// Separators, 'A' to 'Z' and '0' to '9' (after the clean-up has turned
// letters to upper case and removed hyphens).
inline bool is_valid_query_char(char c) {
  return is_separator(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline constexpr size_t kMaxQueryText = 255;

struct CleanedQuery {
  std::string text;     // the line as it will be parsed
  std::string invalid;  // its characters that are not valid, in order: one rising beep each
  bool valid() const { return invalid.empty(); }
};

// The clean-up of a typed line: cut to 255 characters; leading and trailing
// spaces removed; letters to upper case; then, from the first character on,
// every '-' is deleted, and so is every separator (of either kind) that
// stands first or right after another separator, the same place being
// looked at again after each deletion. So ",,CAT  DOG" becomes "CAT DOG",
// "E-MAIL" becomes "EMAIL", and "CAT , DOG" becomes "CAT DOG" (the comma
// follows the space). A trailing separator stays. Then every character
// that is not a valid query character is listed in `invalid`; the text is
// evaluated only when none is.
CleanedQuery clean_query(std::string_view typed);

// ---- The query table.
inline constexpr int kMaxGroups = 8;
inline constexpr int kMaxGroupTerms = 8;
inline constexpr size_t kMaxTermLetters = 16;

struct QueryTable {
  uint8_t group_count = 0;
  // Group i (1 to group_count) holds term_count[i] terms, terms[i][1] to
  // terms[i][term_count[i]]; index 0 is unused in both.
  std::array<uint8_t, kMaxGroups + 1> term_count{};
  std::array<std::array<textbase::Term, kMaxGroupTerms + 1>, kMaxGroups + 1> terms{};

  void clear() {
    group_count = 0;
    term_count.fill(0);
  }
};

enum class ParseResult { Ok, TooManyGroups, TooManyTerms, TermTooLong };

// Fills the table and the label list from a cleaned query text. Each AND
// separator ends a term, each OR separator ends a term and its group; the
// text's end ends the last term, also when it is empty ("CAT&" gives the
// group CAT and an empty term, which has no citations, so the group matches
// nothing). The labels are all terms, group by group, in the order typed.
//
// The table's limits are checked on the whole text before anything is
// stored: a query with more than 8 OR groups (an empty group after a
// trailing OR separator counts), more than 8 terms in one group (empty terms
// count), or a term of more than 16 characters is refused with its result
// code; the table and the labels are then left empty (all counts 0), and
// the screen shows parse_message() and asks again. Within the limits the
// labels never exceed the 64 of the label list.
ParseResult PARSEQUERY(std::string_view text, QueryTable& table, TermLabels& labels);

// The message the query screen shows for a refused query, empty for Ok.
std::string_view parse_message(ParseResult result);

// SHOWQUERY's line for group i, or empty when the group has no terms:
// "OR #", i right-aligned in 2 columns, ": ", then its terms without their
// spaces, separated by " + " ("OR # 1: CAT + DOG").
std::string query_group_text(const QueryTable& table, int group);

// ---- Evaluation.

// The AND proximity a query starts with: the viewer's at start-up, and the
// batch query's default.
inline constexpr uint16_t kStartProximity = 1;

// The removed marker of the AND merge; real citations never have a 0.
inline constexpr textbase::DOCLINE kRemovedCitation{0, 0};
inline bool is_removed(const textbase::DOCLINE& d) { return d.doc == 0 || d.line == 0; }

// Same document, lines at most `proximity` apart (0: the same line).
bool ISNEAR(const textbase::DOCLINE& x, const textbase::DOCLINE& y, uint16_t proximity);

// a := the entries of a that pair with an entry of b, in order. Both lists
// are in DOCLINE order. The lists are walked together: a pair that ISNEAR
// keeps a's entry and uses up b's; otherwise the entry that comes first in
// DOCLINE order is passed (a's entry is marked removed). Entries of a left
// when b runs out are dropped. So each entry of b pairs with at most one
// entry of a. b is not changed.
void ANDMERGE(CitationList& a, const CitationList& b, uint16_t proximity);

// Appends a's entries to the result. When they would take it past its
// capacity (or its room, for a list that grows) the result is filled to it
// and false comes back; the
// caller refuses the query (an ordinary query never ends the session).
bool ORAPPEND(CitationList& result, const CitationList& a);

// Removes the removed entries, keeping the order of the others.
void COMPACT(CitationList& list);

struct QueryOutcome {
  // Some term had more than 4096 citations and took part with its first
  // 4096 only (the screen may show cut_message() of term_lookup.h).
  bool cut = false;
  // The result would pass the citation list's capacity: the evaluation
  // stopped there, and the result is not one to show.
  bool over_limit = false;
};

// Evaluates the table into `result` (its count set to 0 first): for each
// group, QUORTERM of its first term, ANDMERGE with QUORTERM of each further
// term, ORAPPEND of what is left. A citation found by two groups occurs
// twice; the result is in DOCLINE order only within each group's part.
// A result that would pass the list's capacity ends the evaluation with
// over_limit set. A result that grows (new_growing_citation_list) is given
// room group by group; where the heap refuses more, the evaluation ends
// the same way, with the result holding as many as it had room for.
// The two work lists are allocated for the evaluation and freed after it
// (a heap that cannot supply them is the run-time error stop 203); they
// grow with a result that grows.
QueryOutcome EVALQUERY(textbase::Runtime& rt, const IndexFiles& index, const QueryTable& table, uint16_t proximity,
                       CitationList& result);

// Where the evaluation takes the citations of a term of the table from:
// fills the list as QUORTERM does (count and entries 1 to count) and says
// whether it was cut.
using TermSource = std::function<TermCitations(const textbase::Term& term, CitationList& list)>;

// The same evaluation with the terms' citations from `source` (the batch
// query gives a term ending in '*' the citations of every term it begins);
// the one above is this one with QUORTERM.
QueryOutcome EVALQUERY(textbase::Runtime& rt, const QueryTable& table, uint16_t proximity, CitationList& result,
                       const TermSource& source);

}  // namespace query
