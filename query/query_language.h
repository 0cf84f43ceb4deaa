// The query language of `quor find` and of command B on a textbase made by
// `quor build`: command B's syntax, with exclusions, phrases, the operator
// words AND, OR and NOT, and parentheses. parse_query() turns the typed text
// into an expression; query_eval.h evaluates it over the citation lists.
//
// Every query of command B's syntax means what it means there:
//   - AND separators (space & + . _) join the terms of a group; OR
//     separators (, ; |) separate the groups. A run of separators counts as
//     its first one ("CAT , DOG" is an AND), separators at the start are
//     dropped, and one at the very end adds an empty term ("CAT&" matches
//     nothing; "CAT," adds an empty group).
//   - Letters are taken in upper case; a hyphen inside a word is dropped
//     (E-MAIL is EMAIL); a term ending in '*' stands for every index term
//     that begins with it.
// Added forms, each of which was a refused character or a term before:
//   - "-WORD" (a hyphen at the start of a word) and "NOT WORD" exclude:
//     the group keeps the citations that have no citation of WORD within
//     the AND proximity in the same document. An exclusion applies to its
//     group ("A, B -C" is A, then B without C). A group of exclusions only
//     is refused: it has nothing to exclude from.
//   - "spin lock" in double quotes is a phrase: the words one after the
//     other in the text (query_eval.h and phrase_match.h say exactly how).
//   - AND, OR and NOT written in capitals, as words of their own, are the
//     operators; in any other case they are terms ("and", "Not").
//   - Parentheses group: "(tide, harbour) -gull". Inside them an OR is a
//     union in text order, each line once; at the top the groups follow
//     one another as in command B. AND binds tighter than OR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textbase/records.h"
#include "textbase/term_rule.h"

namespace query {

struct QueryNode {
  enum class Kind {
    kTerm,    // one index term (`term`); an empty term has no citations
    kPrefix,  // every index term that begins with `text`
    kPhrase,  // `words`, in this order, in the text
    kAnd,     // `children`: the positives merged in order, then the exclusions
    kOr,      // `children`: at the top, one after the other; inside, a union
  };
  Kind kind = Kind::kTerm;
  bool excluded = false;  // a child of an AND that excludes (-WORD, NOT WORD)
  textbase::Term term{};  // kTerm: upper case, space-padded
  std::string text;       // kTerm, kPrefix: the folded word; kPhrase: the phrase as typed
  std::vector<std::string> words;  // kPhrase: its words, folded (phrase_match.h)
  std::vector<QueryNode> children;
};

// A word of the query that cannot stand in the index as typed, under the
// textbase's term rule: what was searched for it instead, and why.
struct WordNote {
  std::string word;      // as typed, in upper case (code page 437)
  std::string reason;    // "this textbase keeps only letters in its terms"
  std::string searched;  // the term searched for it, "" when nothing can match it
};

struct ParsedQuery {
  // An OR of the groups, at least one.
  QueryNode root;
  // Every term and prefix that is not excluded, in the order typed: the
  // terms the marking shows (at most kMaxLabels of them).
  std::vector<textbase::Term> labels;
  // Every phrase that is not excluded, its folded words: marked as phrases.
  std::vector<std::vector<std::string>> phrases;
  // The words searched otherwise than typed, in the order typed.
  std::vector<WordNote> notes;
};

struct ParseOutcome {
  bool ok = false;
  ParsedQuery query;
  // When refused: the reason, in words a user reads ("a '(' is not closed").
  std::string error;
  // When refused for characters that cannot stand in a query (outside a
  // phrase): those characters, in order, so command B can beep once each.
  std::string invalid;
};

// The limits of the query, those of command B's table: 8 groups at the top,
// 8 items in a group, 16 characters in a term, 64 terms marked.
inline constexpr int kMaxQueryGroups = 8;
inline constexpr int kMaxGroupItems = 8;
inline constexpr int kMaxPhraseWords = 16;

// Parses `typed` (code page 437 bytes; case as typed) for a textbase cut by
// `rule`. Under QUORCITE's rule a term is what command B takes (letters
// and digits, in upper case); under another rule the words are folded as
// that rule folds text (accented letters, and an underscore between two
// term characters is part of the word, not an AND: PTHREAD_CREATE). An
// empty query, or one of separators only, gives ok with an empty root (no
// children): the caller treats it as command B treats an empty line.
//
// A word longer than the 16 characters of a term is searched as its first
// 16 (the '*' of a prefix is not counted, and a prefix of 16 or more is the
// one term of its first 16). Under QUORCITE's rule a word with digits or
// accented letters is searched as its first run of letters (BZIP for
// BZIP2, as the index holds it). Each such word, and each word too short
// to be a term, gives a WordNote.
ParseOutcome parse_query(std::string_view typed, textbase::TermRule rule = textbase::TermRule::quorcite());

// The query as one line of text, for the listing of command B when nothing
// matched: one line per top-level group, "OR # 1: CAT + -DOG + "SPIN LOCK"".
std::vector<std::string> query_group_lines(const ParsedQuery& q);

}  // namespace query
