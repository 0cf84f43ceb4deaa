// Evaluation of a parsed query (query_language.h) over the citation lists
// of the index and, for phrases, the text of the lines. Nothing here knows
// a screen; `quor find` and command B both stand on it.
//
// What each form cites, with p the AND proximity in lines:
//   term       its citations in the index, in text order (a term that
//              occurs twice on a line is cited twice, as the index has it);
//   prefix*    the citations of every index term that begins with it
//              (from the term source the caller gives);
//   "a b"      each line on which an occurrence of the phrase begins, once,
//              in text order. The index narrows the lines to look at (the
//              phrase's rarest indexed word, and each further indexed word
//              near it); the text of the lines decides (phrase_match.h). A
//              phrase none of whose words is in the index is looked for in
//              the whole text;
//   A B        command B's AND: the citations of A that pair with one of B
//              within p lines in the same document, each citation of B
//              serving one of A (ANDMERGE);
//   A -B       the citations of the group without those that have a
//              citation of B within p lines in the same document; all
//              exclusions of a group apply after its AND;
//   (A, B)     inside parentheses: the union of A and B in text order,
//              each citation once;
//   A, B       at the top: A's citations, then B's, as command B lists
//              them (a line found by both comes twice).
#pragma once

#include <cstdint>
#include <vector>

#include "query/boolean_query.h"
#include "query/query_language.h"
#include "textbase/doctable.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace query {

// The text of line `address` of <base>.QUT, for checking phrases.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual textbase::LINEREC line(textbase::QUORADDR address) = 0;
};

struct EvalContext {
  textbase::Runtime& rt;
  const textbase::DOCTABLE& docs;
  // A term's citations; a prefix comes as its letters followed by '*'.
  const TermSource& terms;
  LineSource& lines;
  uint16_t proximity = kStartProximity;
  // The rule the index was cut with: a phrase's words are cut alike.
  textbase::TermRule rule = textbase::TermRule::quorcite();
};

// The citations of one positive term, prefix or phrase of the query, for
// the ranking of documents.
struct LeafCitations {
  const QueryNode* node = nullptr;
  Citations citations;  // in text order
};

struct Evaluation {
  // The groups' citations one after the other.
  Citations result;
  // With keep_leaves: every term, prefix and phrase not excluded, in the
  // order typed, with all its citations.
  std::vector<LeafCitations> leaves;
  // Some term took part with only its first citations (a source of fixed
  // size).
  bool cut = false;
};

Evaluation evaluate_query(const EvalContext& ctx, const ParsedQuery& q, bool keep_leaves = false);

// The citations of one phrase (at least one word), as above.
Citations phrase_citations(const EvalContext& ctx, const std::vector<std::string>& words, bool& cut);

// ANDMERGE on plain lists, entry for entry: a := the entries of a that pair
// with an entry of b.
void and_merge(Citations& a, const Citations& b, uint16_t proximity);

// a := the entries of a with no entry of b within `proximity` lines in the
// same document. b is in text order.
void exclude_near(Citations& a, const Citations& b, uint16_t proximity);

}  // namespace query
