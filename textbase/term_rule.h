// The term rule of a textbase: which characters of its text make a term,
// how they are folded, how long a term may be, and where a term stands in
// the index. Every program that cuts text into terms or turns a typed word
// into a term takes the rule as a value, so that the build and every reader
// cut and fold alike.
//
// Two rules exist:
//
//   QUORCITE  QUORCITE's own (the default, and the rule of every textbase
//             without a recorded rule): terms are runs of the letters A to
//             Z (a to z upper-cased), 3 to 16 of them; a 17th letter starts
//             a new term; every other byte, digits and accented letters
//             included, breaks the term.
//   WORDS     the rule of `quor build`: letters, the accented letters of
//             code page 437 folded to their base letters (é É è → E, ß →
//             SS, æ → AE, ...), and the digits 0 to 9 make terms; a term
//             may begin with a digit (2024, 404, 3D). Underscores belong to
//             the word, as in the identifiers of source text: PTHREAD_CREATE,
//             O_RDONLY, X86_64 and __KMALLOC are terms of their own (a run of
//             underscores alone is none). Terms of 2 to 16 characters are
//             indexed; a longer
//             word is cut after its 16th character and the rest of it is
//             dropped (it starts no term of its own).
//
// Both rules join words at a hyphen as QUORCITE does: a hyphen between term
// characters disappears (E-MAIL is EMAIL), and a hyphen before a space or a
// line end keeps the term open, so a word hyphenated at a line end is one
// term. The space and the line end are word breaks; any other character is
// a term break.
//
// Where a WORDS term stands in the index (the files keep QUORCITE's
// layouts and invariants, so a reader that knows only QUORCITE's rule still
// finds every letters-only term):
//   - terms are in byte order as always: digits sort below 'A', so a term
//     that begins with a digit stands before every letter term; '_' sorts
//     above 'Z', so O_RDONLY follows every O term of letters, and a term
//     that begins with '_' follows every Z term (in hash set Z);
//   - a term that begins with a digit belongs to hash set A (its work file
//     and its place in the sort), so the sets still follow one another in
//     term order;
//   - a term that begins with a letter takes part in the hash directory as
//     every term of QUORCITE's does (its digits and underscores count as
//     'A' in HASHTERM), so QUORCITE's reader finds it, X86 and O_RDONLY
//     included; such terms stand within their first letter's terms, so the
//     scans stay about as short as in a DOS-made index. A term that begins
//     with a digit or '_' sets no entry: those stand before every A term or
//     after every Z term, where an entry would lengthen the scans to the A
//     terms many times over. Readers of this rule find them by a binary
//     search of <base>.QUI, which is in strict term order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textbase/records.h"
#include "textbase/strings.h"

namespace textbase {

inline constexpr int kTermLength = 16;

class TermRule {
 public:
  enum class Kind : uint8_t { kQuorcite, kWords };

  // QUORCITE's rule.
  constexpr TermRule() = default;
  static constexpr TermRule quorcite() { return TermRule(Kind::kQuorcite); }
  static constexpr TermRule words() { return TermRule(Kind::kWords); }
  // The rule of a recorded name ("quorcite", "words"); nothing for a name
  // this package does not know.
  static std::optional<TermRule> named(std::string_view name);

  Kind kind() const { return kind_; }
  bool is_quorcite() const { return kind_ == Kind::kQuorcite; }
  // The name recorded in the build record.
  std::string_view name() const;
  // A few words for messages: "letters A to Z, 3 to 16 of them".
  std::string_view description() const;
  friend bool operator==(TermRule, TermRule) = default;

  // The shortest term that is indexed: 3 or 2 characters.
  int min_length() const { return is_quorcite() ? 3 : 2; }

  // The characters byte `b` (code page 437) adds to a term: its upper-case
  // form, folded ("E" for é, "SS" for ß), or "" when it is not a term
  // character. Hyphen and underscore are not term characters; see joiner.
  std::string_view fold(uint8_t b) const;
  bool is_term_char(uint8_t b) const { return !fold(b).empty(); }
  // '-' under both rules, '_' under WORDS: characters that do not break a
  // word. A hyphen joins the characters around it and disappears; an
  // underscore is kept in the term.
  bool is_joiner(uint8_t b) const { return b == '-' || (b == '_' && !is_quorcite()); }

  // The hash set ('A' to 'Z') of an index term: its first letter; under
  // WORDS, 'A' for a term that begins with a digit and 'Z' for one that
  // begins with '_'. (QUORCITE's own terms always begin with a letter.)
  char hash_set_of(const Term& term) const {
    if (!is_quorcite() && term[0] >= '0' && term[0] <= '9') return 'A';
    return is_letter(term[0]) ? term[0] : 'Z';  // as textbase::hash_set_of
  }
  // Whether the term takes part in the hash directory (see above): under
  // QUORCITE every term, under WORDS every term that begins with a letter.
  bool in_hash_directory(const Term& term) const;

 private:
  explicit constexpr TermRule(Kind k) : kind_(k) {}
  Kind kind_ = Kind::kQuorcite;
};

// One term as the cutter ends it.
struct CutTerm {
  Term term;            // folded, space-padded
  int length = 0;       // characters in `term`, 0 to 16
  bool cut = false;     // the word was longer than 16 characters (WORDS: the rest was dropped)
  int64_t line = 0;     // the line of its first character (counted by the cutter)
  int column = 0;       // that character's column, 1-based
  int64_t end_line = 0; // the line of its last character (later when a hyphen joined lines)
};

// Cuts text into terms by a rule, line after line; every term that ends is
// handed to `ended`, whatever its length (the caller decides what is
// indexed). A hyphen at a line's end keeps the term open into the next
// line, so a cutter is fed the lines of one text in order.
class TermCutter {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void ended(const CutTerm& term) = 0;
  };

  // `lines_before`: the number of the line before the first one fed.
  TermCutter(TermRule rule, Sink& sink, int64_t lines_before = 0);

  // The next line: `text` holds its columns from 1 on; `first` and `last`
  // are its first and last non-blank columns (0 and 0 for a blank line,
  // which is a term break). Columns first to last are scanned, then the
  // line end (a word break).
  void line(std::string_view text, int first, int last);
  // The same, finding first and last itself (spaces are blank).
  void line(std::string_view text);
  // One character of the current line (column is its 1-based column).
  void character(uint8_t b, int column);
  // The end of the text: a term still open is ended.
  void finish();

  int64_t current_line() const { return line_; }

 private:
  void add(std::string_view folded, int column);
  void word_break();
  void term_break();
  void end_term();
  void start();

  TermRule rule_;
  Sink& sink_;
  CutTerm t_;
  bool overflow_ = false;  // WORDS: past 16 characters, the rest of the word is dropped
  bool hyphen_ = false;    // in an overlong word: the last character dropped was a hyphen
  int64_t line_ = 0;
};

// Every term of one line, as a cutter fed that line alone cuts it (ending
// the term open at its end): what the marking and the tests look at.
template <typename F>
void cut_line(TermRule rule, std::string_view text, F&& each) {
  struct S : TermCutter::Sink {
    F& f;
    explicit S(F& g) : f(g) {}
    void ended(const CutTerm& t) override { f(t); }
  } sink(each);
  TermCutter cutter(rule, sink);
  cutter.line(text);
  cutter.finish();
}

// A word typed as a query term (code page 437 bytes, any case), folded as
// the rule folds text: the term it stands for and what happened on the way.
struct FoldedWord {
  std::string text;       // the folded word, uncut (hyphens gone, underscores kept under WORDS)
  Term term;              // the first 16 characters of text, space-padded
  bool prefix = false;    // it ended in '*' (not counted as a character)
  bool cut = false;       // text is longer than 16 characters
  bool broken = false;    // it held characters the rule does not keep in a term; text is its first term
  std::string dropped;    // those characters, as typed
  int words = 0;          // how many terms the rule cuts the word into (0: none)
};

// Folds a query word. Under QUORCITE a word such as BZIP2 or CAFÉ holds
// characters that break a term: `text` is then its first run of letters
// (BZIP, CAF), with `broken` set, as the index holds it.
FoldedWord fold_query_word(TermRule rule, std::string_view word);

}  // namespace textbase
